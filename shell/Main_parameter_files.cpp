/*
 * Ties parameter-file extensions to the functions that return their section descriptions, so a
 * tool can walk the files through one table without naming the submodels.
 */
#include "shell/Main_parameter_files.h"

#include "biology/morph_habitat.h"
#include "biology/Popsubs.h"
#include "biology/Production.h"
#include "display/graphics_setup.h"
#include "physical/Physical_hydroinputs.h"
#include "physical/Sediment_parfile.h"
#include "recreation/Rec_parfile.h"

namespace Main {

const std::vector<DescribedFile>& DescribedFiles() {
    // Built on the first call and shared by later ones, so the returned reference outlives the
    // call. Sections are held as function addresses: building the list calls none of them.
    static const std::vector<DescribedFile> files = {
        {"grs", "graphics setup file", {Graphs::GraphicsSetupFile}},
        {"exp", "experimental release sequence", {Physical::ExpSequenceFile}},
        {"phy", "physical parameter file", {Sediment::PhysicalParameterFile}},
        {"bhp", "production parameter file", {Production::ProductionParameterFile}},
        {"fis", "population parameter file", {Popsubs::PopulationParameterFile}},
        {"rec", "recreation parameter file", {Rec::AnglingSection, Rec::RaftingSection}},
        {"trb", "tributary habitat file", {morph::TribHabitatFile}},
    };
    return files;
}

} // namespace Main
