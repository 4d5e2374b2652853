// Every editor of a described parameter file on the sample river: a value the file's reader
// would refuse is refused at the box, told in the reader's words, and not stored, so that the
// file saved afterwards loads again.
#include "biology/forms/BaseProd.h"
#include "biology/forms/FparEdit.h"
#include "biology/forms/frmPred.h"
#include "biology/forms/tests/sample_river.h"
#include "biology/forms/TribHab.h"
#include "biology/forms/VegPars.h"
#include "biology/morph_habitat.h"
#include "biology/Popsubs.h"
#include "biology/Production.h"
#include "display/forms/frmLegEd.h"
#include "display/forms/frmSetGraphics.h"
#include "display/graphics_setup.h"
#include "physical/forms/DisSedIn.h"
#include "physical/forms/frmPolicy.h"
#include "physical/forms/frmSed.h"
#include "physical/forms/frmTemp.h"
#include "physical/Physical.h"
#include "physical/Physical_hydroinputs.h"
#include "physical/Sediment.h"
#include "physical/Sediment_parfile.h"
#include "platform/basic/basic_numbers.h"
#include "platform/inputs/input_report.h"
#include "platform/inputs/parameter_file.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_grid.h"
#include "recreation/forms/frmRafting.h"
#include "recreation/forms/frmTroutFishing.h"
#include "recreation/Rec_parfile.h"
#include "shell/tests/shell_fixture.h"
#include "state/Main_state.h"

#include <QApplication>
#include <QFocusEvent>

#include <cstdlib>
#include <filesystem>

namespace {

// Puts the text in the box and then hands it key 13, the carriage return, because the
// constant-flow box is judged on Enter. KeyPress is called directly, so the window need be neither
// shown nor focused.
void enter(kqt::TextBox& box, const std::string& text) {
    box.SetText(text);
    int key = 13;
    box.KeyPress(key);
}

// Hands the box a focus-out event, for an editor that takes its value when the box is left.
// sendEvent delivers before it returns and does not take ownership, so the event can live on the
// stack and any message is already recorded when this returns.
void leave(kqt::TextBox& box) {
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&box, &out);
}

// The editor opened on the sample's values, one value typed as the user would and taken as
// its editor takes it (Enter, OK, leaving the box).
struct Case {
    const char* editor;
    // A function rather than a reference, so the description is fetched only after the value has
    // been typed. The same description serves to write the file and to read it back.
    const inputs::ParameterFile& (*file)();
    // Builds its own window, types into it and destroys it on return, so the save that follows
    // sees only what the editor left in the program's state.
    std::function<void()> type;
    // Compared as a prefix. Several entries stop short of the full message, for instance just
    // after "It stays ", where the value kept would follow.
    std::string told; // the reader's words, as the editor's message starts
};

} // namespace

TEST_F(SampleRiver, EditorsRefuseWhatTheirFilesReadersRefuseAndTheirSavesLoadAgain) {
    // Built inside the test body because the species entry calls SpeciesName(1) while the table is
    // being filled, which needs the sample river already loaded by the fixture.
    const Case cases[] = {
        {"the dam's constant flow", Sediment::PhysicalParameterFile,
         [] {
             DisSedIn w;
             w.Load();
             // Entry 0 of the list is the dam and entry 1 a tributary. The entry and the constant
             // pattern are chosen before the value is typed, since both decide what the box's
             // number means and which range applies.
             w.cbTribList->SetListIndex(0);
             w.opSeqType[2]->SetValue(true);
             enter(*w.txConstFlow, "-100");
         },
         "The constant volume/discharge across all months is -100; it must lie in 0 to 1E+07 "
         "(the dam's monthly release volume in the physical parameter file).\nThe pattern stays "
         "as it was."},
        // Ten times the dam's release would pass the dam's domain: the tributary's row has
        // its own.
        {"a tributary's constant flow", Sediment::PhysicalParameterFile,
         [] {
             DisSedIn w;
             w.Load();
             w.cbTribList->SetListIndex(1);
             w.opSeqType[2]->SetValue(true);
             // 2000000 lies inside the dam's 0 to 1E+07 but above a tributary's 1000000, so this
             // case fails if the dam's range is applied to the tributary's row.
             enter(*w.txConstFlow, "2000000");
         },
         "The constant volume/discharge across all months is 2000000; it must lie in 0 to "
         "1000000 (a tributary's monthly flow in the physical parameter file).\nThe pattern "
         "stays as it was."},
        {"the dam's sand share", Sediment::PhysicalParameterFile,
         [] {
             DisSedIn w;
             w.Load();
             w.txPreMVDPropSand->SetText("2");
             w.cmdExit_Click();
         },
         "Pre-Dam proportion of sand in MVD suspended sediment outflow is 2; it must lie in 0 to 1 "
         "(PreMVDPropSand in the physical parameter file).\nThe hydrograph and the sediment "
         "settings are unchanged."},
        {"the base eddy fullness", Sediment::PhysicalParameterFile,
         [] {
             frmSed w;
             w.show();
             w.Load();
             w.txBaseBeachRelFull->SetText("5");
             w.cmdOK->click();
         },
         "Base relative eddy fullness is 5; it must lie in 0 to 1 (BaseBeachRelFull in the "
         "physical parameter file).\nThe sediment parameters are unchanged."},
        {"an experimental temperature", Physical::ExpSequenceFile,
         [] {
             frmTemp w;
             w.show();
             w.Load();
             // Row 3 is March and column 2 the experimental temperature. Changing the cell is not
             // enough: the grid is judged as a whole on OK, and one bad month leaves every
             // temperature unchanged.
             w.gdT->SetTextMatrix(3, 2, "-40");
             w.cmdOK_Click();
         },
         "The experimental temperature of mar is -40; it must lie in 0 to 40.\nThe temperatures "
         "are unchanged."},
        {"a light extinction", Production::ProductionParameterFile,
         [] {
             BaseProd w;
             w.Load();
             // Setting the text is all it takes here: this editor judges the value as the box
             // changes, with no Enter, OK or loss of focus.
             w.box("Text11")->SetText("-2");
         },
         "Base Light extinct. is -2; it must lie in 0 to 100 (BaseLightExt in the production "
         "parameter file).\nIt stays "},
        {"a tributary's accessible length", morph::TribHabitatFile,
         [] {
             TribHab w;
             w.show();
             w.Load();
             w.Lena->setText("-5");
         },
         "Reach 1 / Ruvo Ferry: Accessible length from mainstem (ft) is -5; it must lie in 0 to "
         "1000000 (the tributary's accessible length in the "},
        {"a species' persistence", Popsubs::PopulationParameterFile,
         [] {
             FparEdit w;
             w.Load();
             w.rho[1]->setText("1.5");
             // Rho is judged on leaving the box, so without this call no message would be recorded
             // and the case would fail.
             leave(*w.rho[1]);
         },
         "Species 1 (" + Popsubs::SpeciesName(1) + "): Rho is 1.5; it must lie in 0 to .99 ("},
        {"a graph's Y minimum", Graphs::GraphicsSetupFile,
         [] {
             frmSetGraphics w;
             w.Load();
             // 1E+39 is a readable number but exceeds the largest single-precision value, about
             // 3.4E+38, so this case tests overflow rather than unreadable text.
             w.txGrYmin[1]->SetText("1E+39");
             w.btApply->click();
         },
         "Y minimum of graph 1 is 1E+39; it must lie in -3.402823E+38 to 3.402823E+38 (the Y "
         "minimum of slot 1 in the graphics setup file).\nIt stays "},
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
             // One above the upper limit of 500000, so a limit that is off by one shows up here.
             w.txTotalMaxEffort->SetText("500001");
             w.cmdOK_Click();
         },
         "TotalMaxEffort is 500001; it must lie in 0 to 500000."},
    };
    // Holds the directory for the saved files. The destructor removes it even when a failed ASSERT
    // returns from the test early.
    struct Scratch {
        std::string dir;
        Scratch() {
            // mkdtemp replaces the six X's in place with a unique suffix, so the pattern has to be
            // a modifiable string and not a literal.
            std::string pattern =
                (std::filesystem::temp_directory_path() / "editors_store-XXXXXX").string();
            dir = ::mkdtemp(pattern.data());
        }
        ~Scratch() { std::filesystem::remove_all(dir); }
    } scratch;
    // The program's state carries over from one case to the next. The first four cases share the
    // physical parameter file, so a bad value stored by one of them can also make the reloads of
    // the later ones fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor);
        // Drops the messages of earlier cases, so that front() below is the first one this case
        // caused.
        rec.clear();
        c.type();
        // An ASSERT and not an EXPECT, because front() on an empty list is undefined. A case
        // without a message therefore ends the whole test.
        ASSERT_FALSE(rec.messages().empty());
        // rfind with start position 0 can match only at the beginning, so a result of 0 means the
        // message starts with the expected words.
        EXPECT_EQ(rec.messages().front().text.rfind(c.told, 0), 0u) << rec.messages().front().text;
        const std::string path = scratch.dir + "/saved";
        // Saves the state as the refused entry left it. Had the value been stored, it would go
        // into this file and the reader would refuse it below.
        inputs::writeFileReplacing(path,
                                   [&](basic::TextOut& out) { inputs::writeFile(c.file(), out); });
        EXPECT_NO_THROW(inputs::stage(c.file(), path));
    }
}

namespace {

// A box given text, as its editor takes it (Enter, OK, leaving): the first message told and
// what the box shows afterwards.
struct Typed {
    const char* box;
    // Reads the box before its window is destroyed and returns a copy of the text, so the result
    // outlives the window.
    std::function<std::string()> type; // gives the box's text after the editor took it
    std::string told;                  // as the first message starts
    std::string shows;
};

} // namespace

// One table per kind of box: text that holds no number, a number the window cannot use, and a
// value refused that the box then shows as kept.
TEST_F(SampleRiver, BoxesRefuseWhatTheyCannotUseInWordsAndShowTheValueKept) {
    using basic::CStr;
    using basic::GenS;
    // Taken before any window opens, so these are the values the refusals must keep. Each is
    // formatted the way its own box or message shows it, which is why CStr, GenS and Str all
    // occur.
    const std::string erode = CStr(Sediment::ErodeRate), heat = CStr(Production::HeatEx),
                      growth = GenS(Production::VegGrowth(1)),
                      length = basic::Str(morph::TribAccessLength(2)),
                      algae = GenS(Production::MaxAlgae), jan = CStr(Physical::ExpTemp(1)),
                      years = CStr(Main::TimeWindow);
    const float dam = Sediment::UserMonSeq(1, 1);
    const std::vector<Typed> noNumber = {
        {"the dam's constant flow",
         [] {
             DisSedIn w;
             w.Load();
             w.cbTribList->SetListIndex(0);
             w.opSeqType[2]->SetValue(true);
             enter(*w.txConstFlow, "abc");
             // Returns the stored flow of the first month instead of the box's text. The cast
             // drops the fraction, so 800.2 and 800.7 would look alike; the check after the loops
             // compares the unrounded value.
             return std::to_string(int(Sediment::UserMonSeq(1, 1)));
         },
         "The constant volume/discharge across all months is \"abc\", which is no number.\nThe "
         "pattern stays as it was.",
         std::to_string(int(dam))},
        {"the erosion rate",
         [] {
             frmSed w;
             w.show();
             w.Load();
             w.txErodeRate->SetText("abc");
             w.cmdOK->click();
             return w.txErodeRate->Text();
         },
         "Subsurface erosion rate is \"abc\", which is no number.\nThe sediment parameters are "
         "unchanged.",
         erode},
        {"the heat exchange",
         [] {
             frmTemp w;
             w.show();
             w.Load();
             w.txHeatEx->SetText("abc");
             w.cmdOK_Click();
             return w.txHeatEx->Text();
         },
         "Heat exchange rate is \"abc\", which is no number.\nThe temperatures are unchanged.",
         heat},
        {"the riparian growth",
         [] {
             VegPars w;
             w.Load();
             w.m[1]->setText("abc");
             return w.m[1]->Text();
         },
         "Growth of " + Production::VegTypeName(1) + " is \"abc\", which is no number.\nIt stays " +
             growth + ".",
         growth},
        {"the spike magnitude",
         [] {
             frmPolicy w;
             w.Load();
             w.txSpikeMag->setText("abc");
             return w.txSpikeMag->Text();
         },
         "Spike Magnitude (cfs) is \"abc\", which is no number.\nIt stays " +
             GenS(Physical::SpikeMag) + ".",
         GenS(Physical::SpikeMag)},
    };
    // Values the files take but the windows cannot use.
    const std::vector<Typed> unusable = {
        {"an experimental temperature of 99",
         [] {
             frmTemp w;
             w.show();
             w.Load();
             w.gdT->SetTextMatrix(1, 2, "99");
             w.cmdOK_Click();
             return w.gdT->TextMatrix(1, 2);
         },
         "The experimental temperature of jan is 99; it must lie in 0 to 40.\nThe temperatures "
         "are unchanged.",
         jan},
        {"a Y minimum above the Y maximum",
         [] {
             frmSetGraphics w;
             w.Load();
             w.txGrYmin[1]->SetText("10");
             // The two boxes are judged as a pair on Apply: 10 and 5 are each acceptable alone,
             // but a minimum must lie below a maximum that is not 0. Both boxes must then go back
             // to their former values.
             w.txGrYmax[1]->SetText("5");
             w.btApply->click();
             return w.txGrYmin[1]->Text() + " " + w.txGrYmax[1]->Text();
         },
         "Y minimum of graph 1 is 10; it must lie below the Y maximum, 5 (or the maximum be 0, "
         "for an axis scaled to the values).\nThey stay ",
         CStr(Main::YMin(1, 1)) + " " + CStr(Main::YMax(1, 1))},
        {"30 legend categories",
         [] {
             frmLegEd w;
             w.Load();
             // The one entry that is adjusted instead of refused: 30 is cut to the upper limit of
             // 10, and the box shows 10 rather than its former value.
             w.txtMaxMapCat->SetText("30");
             int key = 13;
             w.txtMaxMapCat->KeyPress(key);
             return w.txtMaxMapCat->Text();
         },
         "Number of Categories is 30; a legend holds 2 to 10 categories, so 10 are used.", "10"},
        {"no years to display",
         [] {
             frmSetGraphics w;
             w.Load();
             w.txTimeWindow->setText("0");
             return w.txTimeWindow->Text();
         },
         "Number of Years to Display in Time Series Graphs is 0; it must be at least 1.\nIt "
         "stays " +
             years + ".",
         years},
        {"a spike of no days",
         [] {
             frmPolicy w;
             w.Load();
             w.txSpikeDur->setText("0");
             return w.txSpikeDur->Text();
         },
         "Spike Duration (days) is 0; it must lie in 1 to 31.\nIt stays ",
         CStr(Physical::SpikeDur)},
    };
    // Refused values that the box shows as kept.
    const std::vector<Typed> kept = {
        {"a maximum algae biomass of -6",
         [] {
             BaseProd w;
             w.Load();
             w.box("Text13")->setText("-6");
             return w.box("Text13")->Text();
         },
         "Maximum algae biomass (g/ft2) is -6; it must lie in 0 to ", algae},
        {"an accessible length of 1E+39",
         [] {
             TribHab w;
             w.show();
             w.Load();
             // Too large for single precision, whereas the 99999999 of the next entry fits but
             // lies above 1000000. Both must end in the same range message.
             w.Lena->setText("1E+39");
             return w.Lena->Text();
         },
         "Reach 1 / Ruvo Ferry: Accessible length from mainstem (ft) is 1E+39; it must lie in 0 "
         "to 1000000 (",
         length},
        {"an accessible length of 99999999",
         [] {
             TribHab w;
             w.show();
             w.Load();
             // Single precision would round this to 100000000, yet the message must quote 99999999
             // as it was typed.
             w.Lena->setText("99999999");
             return w.Lena->Text();
         },
         "Reach 1 / Ruvo Ferry: Accessible length from mainstem (ft) is 99999999; it must lie in "
         "0 to 1000000 (",
         length},
    };
    // The braces hold pointers, so the three tables are walked without being copied.
    for (const auto* table : {&noNumber, &unusable, &kept})
        for (const Typed& c : *table) {
            SCOPED_TRACE(c.box);
            rec.clear();
            const std::string shown = c.type();
            ASSERT_FALSE(rec.messages().empty());
            EXPECT_EQ(rec.messages().front().text.rfind(c.told, 0), 0u)
                << rec.messages().front().text;
            // Trimmed on both sides, so blanks around a formatted number do not count. Blanks
            // inside still do, as in the pair of Y limits joined by one.
            EXPECT_EQ(basic::Trim(shown), basic::Trim(c.shows));
        }
    // An exact comparison is right here, since a refused entry must leave the stored number
    // untouched and not merely close.
    EXPECT_EQ(Sediment::UserMonSeq(1, 1), dam);
}
