// The aquatic production editor's previews: the test month's flows run through the physical
// month step and the production steps, and the oxygen, algae, detritus and benthos of every
// reach drawn along the river.
#pragma once
#include "platform/ui/ui_picture.h"

#include <array>
#include <functional>
#include <string>

namespace ProdPreview {

// The test year (two-digit, 48..97) and month (1..12) of the previews.
struct TestTime {
    int year = 90;
    int month = 6;
};

// Takes the boxes' year and month (rounded, halves to even) into `time` when both lie in
// range; otherwise `time` keeps the last valid test time and the result is false.
bool TakeTestTime(TestTime& time, const std::string& yearText, const std::string& monthText);

// Runs the test month's flows: the record month of the test time, the physical month step
// and the month's water temperatures, with the clock's year set to the test year while they
// run. False, and nothing run, when no release scenario is loaded (told once while
// `toldNoScenario` is false).
bool TestMonthFlows(const TestTime& time, bool& toldNoScenario);

// The algae, detritus and benthos pictures: their tops from the values before the steps,
// then the production steps of the test month and a bar per reach; the benthos step's check
// of its parameters is told at every preview. Gives the three tops as their labels show them.
std::array<std::string, 3> ProductionPreview(const std::array<ui::Picture*, 3>& pictures,
                                             const TestTime& time);

// The oxygen picture: the test month's flows (run by `testMonthFlows`, false when it has
// none, and then nothing is drawn), its temperatures and oxygen, from the lake's outflow down
// the reaches.
void OxygenPreview(ui::Picture& pic, const TestTime& time,
                   const std::function<bool()>& testMonthFlows);

} // namespace ProdPreview
