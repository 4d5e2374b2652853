// The "Animal Population Parameters" window: one row of boxes per species, one column per
// parameter of the population model under grouped, coloured titles; every change is stored
// at once.
#pragma once
#include "platform/qt/qt_form.h"

#include <array>
#include <utility>
#include <vector>

namespace kqt {
class Label;
class ScrollingPage;
class TextBox;
} // namespace kqt

class FparEdit : public kqt::Form {
    Q_OBJECT
public:
    explicit FparEdit(QWidget* parent = nullptr);

    void fname_Change(int index);
    void biomass_Change(int index);
    void alpha_Change(int index);
    void alphamax_Change(int index);
    void rho_Change(int index);
    void sbase_Change(int index);
    void sbasejuv_Change(int index);
    void wk_Change(int index);
    void fec_Change(int index);
    void sfry_Change(int index);
    void Sejuv_Change(int index);
    void RcJuv_Change(int index);
    void ppred_Change(int index);
    void RchFry_Change(int index);
    void Pwk1_Change(int index);
    void Pwk2_Change(int index);
    void htype_Change(int index);

    // Element 0 is the title row; 1..NSpecies the species' rows.
    std::vector<kqt::TextBox*> fname, biomass, alpha, alphamax, rho, sbase, sbasejuv, wk, fec, sfry,
        Sejuv, RcJuv, ppred, RchFry, Pwk1, Pwk2, htype;
    // The group titles over the columns.
    std::array<kqt::Label*, 5> groups{};
    // The page the titles and boxes stand on; it scrolls across in a narrow window.
    kqt::ScrollingPage* sheet = nullptr;

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    struct Column;
    static std::pair<double, double> groupSpan(int g);
    double fitScale() const;
    QRect at(double left, double top, double width, double height) const;
    int columnWidth(int column, double scale) const;
    int tableWidth(double scale) const;
    void placeBoxes();
    double fitScale_ = 1, scale_ = 1; // designed twips to the window's, across
    std::array<int, 17> need_{};      // pixels each column's texts need
    std::array<int, 18> edges_{};     // the columns' left edges and the table's right end
    static const std::array<Column, 17>& columns();
    void makeBox(int column, int row);
    void wholeChange(int column, int index);
    void wholeLeft(int column, int index);
    void numberLeft(int column, int index);
    // The last "Comp K" above 0 each species' box held, by species.
    std::vector<float> lastCompK_;
};
