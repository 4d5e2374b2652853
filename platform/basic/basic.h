// The shared semantics of the original platform that every module uses.
#pragma once
#include "basic_array.h"
#include "basic_error.h"
#include "basic_files.h"
#include "basic_numbers.h"
#include "basic_textfile.h"
