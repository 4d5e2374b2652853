// Every editor of a described parameter file on the sample river: a value the file's reader
// would refuse is refused at the box, told in the reader's words, and not stored, so that the
// file saved afterwards loads again.
#include "biology/forms/BaseProd.h"
#include "biology/forms/FparEdit.h"
#include "biology/forms/tests/sample_river.h"
#include "biology/forms/TribHab.h"
#include "biology/morph_habitat.h"
#include "biology/Popsubs.h"
#include "biology/Production.h"
#include "display/forms/frmSetGraphics.h"
#include "display/graphics_setup.h"
#include "physical/forms/DisSedIn.h"
#include "physical/forms/frmSed.h"
#include "physical/forms/frmTemp.h"
#include "physical/Physical_hydroinputs.h"
#include "physical/Sediment_parfile.h"
#include "platform/inputs/input_report.h"
#include "platform/inputs/parameter_file.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_grid.h"
#include "recreation/forms/frmRafting.h"
#include "recreation/forms/frmTroutFishing.h"
#include "recreation/Rec_parfile.h"
#include "shell/tests/shell_fixture.h"

#include <QApplication>
#include <QFocusEvent>

#include <cstdlib>
#include <filesystem>

namespace {

void enter(kqt::TextBox& box, const std::string& text) {
    box.SetText(text);
    int key = 13;
    box.KeyPress(key);
}

void leave(kqt::TextBox& box) {
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&box, &out);
}

// The editor opened on the sample's values, one value typed as the user would and taken as
// its editor takes it (Enter, OK, leaving the box).
struct Case {
    const char* editor;
    const inputs::ParameterFile& (*file)();
    std::function<void()> type;
    std::string told; // the reader's words, as the editor's message starts
};

} // namespace

TEST_F(SampleRiver, EditorsRefuseWhatTheirFilesReadersRefuseAndTheirSavesLoadAgain) {
    const Case cases[] = {
        {"the dam's constant flow", Sediment::PhysicalParameterFile,
         [] {
             DisSedIn w;
             w.Load();
             w.cbTribList->SetListIndex(0);
             w.opSeqType[2]->SetValue(true);
             enter(*w.txConstFlow, "-100");
         },
         "The dam's monthly release volume is -100; it must lie in 0 to 1E+07.\nThe pattern "
         "stays as it was."},
        // Ten times the dam's release would pass the dam's domain: the tributary's row has
        // its own.
        {"a tributary's constant flow", Sediment::PhysicalParameterFile,
         [] {
             DisSedIn w;
             w.Load();
             w.cbTribList->SetListIndex(1);
             w.opSeqType[2]->SetValue(true);
             enter(*w.txConstFlow, "2000000");
         },
         "A tributary's monthly flow is 2000000; it must lie in 0 to 1000000.\nThe pattern "
         "stays as it was."},
        {"the dam's sand share", Sediment::PhysicalParameterFile,
         [] {
             DisSedIn w;
             w.Load();
             w.txPreMVDPropSand->SetText("2");
             w.cmdExit_Click();
         },
         "PreMVDPropSand is 2; it must lie in 0 to 1.\nThe hydrograph and the sediment settings "
         "are unchanged."},
        {"the base eddy fullness", Sediment::PhysicalParameterFile,
         [] {
             frmSed w;
             w.show();
             w.Load();
             w.txBaseBeachRelFull->SetText("5");
             w.cmdOK->click();
         },
         "BaseBeachRelFull is 5; it must lie in 0 to 1.\nThe sediment parameters are unchanged."},
        {"an experimental temperature", Physical::ExpSequenceFile,
         [] {
             frmTemp w;
             w.show();
             w.Load();
             w.gdT->SetTextMatrix(3, 2, "-40");
             w.cmdOK_Click();
         },
         "The temperature of month 3 is -40; it must lie in 0 to 100."},
        {"a light extinction", Production::ProductionParameterFile,
         [] {
             BaseProd w;
             w.Load();
             w.box("Text11")->SetText("-2");
         },
         "BaseLightExt is -2; it must lie in 0 to 100."},
        {"a tributary's accessible length", morph::TribHabitatFile,
         [] {
             TribHab w;
             w.show();
             w.Load();
             w.Lena->setText("-5");
         },
         "The tributary's accessible length of reach 2 is -5; it must lie in 0 to 1000000."},
        {"a species' persistence", Popsubs::PopulationParameterFile,
         [] {
             FparEdit w;
             w.Load();
             w.rho[1]->setText("1.5");
             leave(*w.rho[1]);
         },
         "Species 1 (" + Popsubs::SpeciesName(1) + "): Rho is 1.5; it must lie in 0 to .99."},
        {"a graph's Y minimum", Graphs::GraphicsSetupFile,
         [] {
             frmSetGraphics w;
             w.Load();
             w.txGrYmin[1]->SetText("1E+39");
             w.btApply->click();
         },
         "The Y minimum of slot 1 is 1E+39; it must lie in -3.402823E+38 to 3.402823E+38.\nIt "
         "stays "},
        {"a trip type's parties", Rec::RaftingSection,
         [] {
             frmRafting w;
             w.Load();
             w.G->SetTextMatrix(2, 1, "-5");
             w.btApply->click();
         },
         "The number of parties of trip type 2 is -5; it must lie in 0 to 32767."},
        {"the days of angling", Rec::AnglingSection,
         [] {
             frmTroutFishing w;
             w.Load();
             w.txTotalMaxEffort->SetText("500001");
             w.cmdOK_Click();
         },
         "TotalMaxEffort is 500001; it must lie in 0 to 500000."},
    };
    struct Scratch {
        std::string dir;
        Scratch() {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "editors_store-XXXXXX").string();
            dir = ::mkdtemp(pattern.data());
        }
        ~Scratch() { std::filesystem::remove_all(dir); }
    } scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor);
        rec.clear();
        c.type();
        ASSERT_FALSE(rec.messages().empty());
        EXPECT_EQ(rec.messages().front().text.rfind(c.told, 0), 0u) << rec.messages().front().text;
        const std::string path = scratch.dir + "/saved";
        inputs::writeFileReplacing(path,
                                   [&](basic::TextOut& out) { inputs::writeFile(c.file(), out); });
        EXPECT_NO_THROW(inputs::stage(c.file(), path));
    }
}
