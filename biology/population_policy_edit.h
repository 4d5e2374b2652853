// The rules behind the harvest, hatchery and trophic-link windows that need no window: a
// sketched harvest drag, the hatchery's look at the equilibrium juveniles, and the trophic
// links with the running sums of their proportions.
#pragma once
#include "platform/basic/basic.h"

#include <string>
#include <vector>

namespace Popsubs {

using basic::Integer;

// A typed box as a 16-bit whole number (nearest, halves to even); false when the text opens
// with no number or its number does not fit 16 bits, and then nothing is to be stored.
bool IntegerFromText(const std::string& text, Integer& value);
// A typed box as a single-precision number; false when the text opens with no number or
// single precision cannot hold it.
bool SingleFromText(const std::string& text, float& value);
// A box's text stored into a single-precision parameter: nothing changes when the text is the
// parameter as a box shows it (a box filled from the parameter stores it back unrounded) or
// when single precision cannot hold the number.
void StoreSingle(float& parameter, const std::string& text);

// A harvest sketch of species s moved from `lastX` to year n at height y (years on the
// picture's scale 0..100, rate 0 at the bottom to 1 at the top): when lastX differs from n,
// every year from the nearest whole year to lastX to n that lies in 1..100 takes y limited
// to 0..1.
void StoreHarvestDrag(Integer s, double lastX, int n, double y);

// The hatchery window's look at the equilibrium: the set-up run on the current parameters
// gives each species' age-1 juveniles (element s, 1..NSpecies). During a run whatever the
// set-up writes is put back afterwards, so the run goes on as it was; outside a run the
// set-up's state stays, as a run start would leave it. Parameters the set-up cannot use run
// nothing: `refused` tells why and the last set-up's juveniles are given.
std::vector<float> HatcheryBaseJuveniles(std::string& refused);

// The trophic links as the link window edits them: the link of each prey and predator pair
// and, per prey and per predator, the sums of the proportions of the stored links.
class LinkTable {
public:
    // From the stored links.
    void Load();
    // The link between prey and predator, 0 for none.
    int Link(int prey, int predator) const;
    float PredationSum(int prey) const { return mortSum_.at(prey); }
    float DietSum(int predator) const { return foodSum_.at(predator); }

    struct Change {
        int link = 0;         // the pair's link after the change, 0 for none
        bool created = false; // a new link was made for the pair
        bool refused = false; // a new link was wanted but the table is full
        bool overOne = false; // the change would take its sum above 1: nothing was stored
        float sum = 0;        // that sum
    };
    // The share of the prey's mortality this predator causes (`predation`) or of the
    // predator's diet this prey supplies (diet): a value above 0 for a pair without a link
    // makes one, starting at 0 for both proportions; a value for a pair without a link that
    // makes none changes nothing.
    Change SetPredation(int prey, int predator, float v);
    Change SetDiet(int prey, int predator, float v);
    // Removes the pair's link, moving every later link down one place; its proportions leave
    // the sums. The number the link had, 0 when the pair had none.
    int Remove(int prey, int predator);

private:
    Change set(int prey, int predator, float v, bool predation);
    int types_ = 0;
    std::vector<int> m_; // (prey, predator) over 0..types
    std::vector<float> mortSum_, foodSum_;
    int& at(int prey, int predator) { return m_[prey * (types_ + 1) + predator]; }
};

} // namespace Popsubs
