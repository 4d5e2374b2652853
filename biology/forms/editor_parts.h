// What the biological editors share in building their windows: designed places in twips and
// the wrapping caption labels beside their boxes and pictures.
#pragma once
#include "platform/qt/qt_binding.h"

#include <QRect>

#include <string>

class QWidget;
namespace kqt {
class Label;
}

namespace bioforms {

// A designed place in twips, as pixels of today's screen.
using kqt::tw;
// A wrapping caption at that place.
kqt::Label* label(QWidget* parent, const std::string& text, QRect where,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);

} // namespace bioforms
