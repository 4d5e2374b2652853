// The window system as model code sees it: messages, yield and sleep, pictures, charts and
// the labels it writes; no Qt.
#pragma once
#include "platform/ui/ui_chart.h"
#include "platform/ui/ui_color.h"
#include "platform/ui/ui_control.h"
#include "platform/ui/ui_host.h"
#include "platform/ui/ui_picture.h"
