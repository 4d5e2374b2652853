// The reach population editor's drawings and test: the recruitment response to food, the
// food pattern of the 50 test years as the analyst sketches it, and the course of one
// indicator population on that food, run through the population's yearly update.
#pragma once
#include "platform/ui/ui_picture.h"

#include <array>
#include <string>

namespace IndPopPreview {

constexpr int TestYears = 50;
// The food of each test year 1..50 (element 0 unused).
using FoodPattern = std::array<float, TestYears + 1>;

// The share of the full recruitment rate, q^v / (q^v + 1), for food q from 0 to 3 in steps of
// 0.1, on the picture cleared and scaled 0..3 by 0..1 (bottom to top).
void DrawResponse(ui::Picture& pic, float v);

// Every year's food at half the test's maximum food (at least 0), drawn as green bars on the
// picture cleared and scaled to the 50 years by 0..fmax (bottom to top).
void ResetFood(ui::Picture& pic, FoodPattern& food, float fmax);

// The year a sketch at x stands on: x rounded (halves to the even year), held to 1..50.
int SketchYear(double x);
// A sketch at (x, y): the year's food becomes the height y (at least 0) and its bar is
// drawn again. Gives the year.
int SketchFood(ui::Picture& pic, FoodPattern& food, float fmax, double x, double y);

// What the test of population j refuses its parameters with ("" when it can run): a survival
// rate of 1 or more, one that leaves PopR / (1 / PopS - 1) - 1 at 0 or below, a variance of 0.
std::string Refusal(int j);

struct TestOutcome {
    bool ran = false; // the parameters passed and the top value was found
    float top = 0;    // T, the top of the picture
    int years = 0;    // test years drawn
};

// The 50-year test of population j on `food`: the top value T = fmax x a^(1 / PopV) x PopA1 -
// PopA2, reach 1's element of the population set to T / 50 and updated year by year, each
// year's size plotted on the picture cleared and scaled 1..50 by 0..T (upside down when T is
// negative; widened beyond 0 or T where the course leaves that range), a few pixels inside
// its edges. A refused parameter set, or a year whose update would divide by zero or give a
// size that is not finite, is told in a message and stops the test there; the step is never
// run with it.
TestOutcome RunTest(ui::Picture& pic, int j, const FoodPattern& food, float fmax);

} // namespace IndPopPreview
