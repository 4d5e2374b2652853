// The parameter files the model reads through their descriptions, for the tools that walk every
// one of them (the sample's checker through parameter_table): a file described anew is added
// here, once, and every such tool reads it.
#pragma once
#include "platform/inputs/parameter_file.h"

#include <string>
#include <vector>

namespace Main {

struct DescribedFile {
    std::string ext;  // the file's extension, as the File menu's dialogs filter it: "phy"
    std::string kind; // as messages name it: "physical parameter file"
    // The sections of the file, in file order, each read through its description.
    std::vector<const inputs::ParameterFile& (*)()> sections;
};

// In an order in which each file's lines are laid out by what is in place when it is read: the
// population file before the recreation file, whose angling section follows its species.
const std::vector<DescribedFile>& DescribedFiles();

} // namespace Main
