#include "app/qt/anchored_layout.h"

#include <QRect>
#include <QWidget>

#include "platform/qt/template_dialog.h"

namespace norvane::app {

AnchoredLayout::AnchoredLayout(std::vector<Button> buttons, int listId, int statusLineId)
    : listId(listId), statusLineId(statusLineId) {
    for (const Button& button : buttons) {
        anchors.push_back({button, {}});
    }
}

void AnchoredLayout::Capture(const platform::TemplateDialog& dialog) {
    const QRect window = dialog.rect();
    minimumSize = window.size();
    for (Anchor& anchor : anchors) {
        const QRect control = dialog.Control(anchor.button.id)->geometry();
        anchor.distance = {window.width() - control.x(), window.height() - control.y()};
    }
    const QRect list = dialog.Control(listId)->geometry();
    listRightMargin = window.width() - (list.x() + list.width());
    listBottomMargin = window.height() - (list.y() + list.height());
    const QRect status = dialog.Control(statusLineId)->geometry();
    statusLeft = status.x();
    statusTop = window.height() - status.y();
    statusRight = window.width() - (status.x() + status.width());
    statusBottom = window.height() - (status.y() + status.height());
}

void AnchoredLayout::RepositionAnchored(platform::TemplateDialog& dialog, const Anchor& anchor,
                                        const QRect& window) const {
    if (anchor.distance.x() == 0 || anchor.distance.y() == 0) {
        return;
    }
    const int left = anchor.button.leftAnchored ? minimumSize.width() - anchor.distance.x()
                                                : window.width() - anchor.distance.x();
    dialog.Control(anchor.button.id)->move(left, window.height() - anchor.distance.y());
}

void AnchoredLayout::Apply(platform::TemplateDialog& dialog) const {
    const QRect window = dialog.rect();
    for (const Anchor& anchor : anchors) {
        RepositionAnchored(dialog, anchor, window);
    }
    if (statusLeft != 0 || statusTop != 0 || statusRight != 0 || statusBottom != 0) {
        const int top = window.height() - statusTop;
        dialog.Control(statusLineId)
            ->setGeometry(statusLeft, top, window.width() - statusRight - statusLeft,
                          window.height() - statusBottom - top);
    }
    if (listRightMargin != 0 && listBottomMargin != 0) {
        QWidget* list = dialog.Control(listId);
        const QPoint topLeft = list->geometry().topLeft();
        list->setGeometry(topLeft.x(), topLeft.y(), window.width() - listRightMargin - topLeft.x(),
                          window.height() - listBottomMargin - topLeft.y());
    }
}

}  // namespace norvane::app
