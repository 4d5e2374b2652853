/*
 * Makes a wrapping caption label with the given text, place and alignment; the parent widget owns
 * it, so callers never delete it.
 */
#include "biology/forms/editor_parts.h"

#include "platform/qt/qt_binding.h"
#include "platform/qt/qt_controls.h"

namespace bioforms {

kqt::Label* label(QWidget* parent, const std::string& text, QRect where, Qt::Alignment align) {
    auto* l = new kqt::Label(parent);
    l->SetCaption(text);
    l->setGeometry(where);
    l->setAlignment(align);
    l->setWordWrap(true);
    return l;
}

} // namespace bioforms
