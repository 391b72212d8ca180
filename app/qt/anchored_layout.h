#pragma once

#include <QPoint>
#include <QSize>
#include <vector>

class QRect;

namespace norvane::platform {
class TemplateDialog;
}

namespace norvane::app {

// Keeps a dialog's controls where they were at start relative to its edges
// when it is resized: buttons keep their distance from the bottom and from
// the right (or the left), the status line stretches in width, the list in
// both directions. Nothing moves before Capture has run.
class AnchoredLayout {
public:
    struct Button {
        int id;
        bool leftAnchored;
    };

    // `buttons` in the order in which they are repositioned.
    AnchoredLayout(std::vector<Button> buttons, int listId, int statusLineId);

    // Takes the dialog's size as its minimum and every control's distances
    // from the dialog's edges as they are now.
    void Capture(const platform::TemplateDialog& dialog);
    // Moves the controls to the dialog's current size.
    void Apply(platform::TemplateDialog& dialog) const;

    QSize MinimumSize() const { return minimumSize; }

private:
    struct Anchor {
        Button button;
        QPoint distance;  // from the right and bottom edges
    };

    void RepositionAnchored(platform::TemplateDialog& dialog, const Anchor& anchor,
                            const QRect& window) const;

    std::vector<Anchor> anchors;
    int listId;
    int statusLineId;
    QSize minimumSize;
    int listRightMargin = 0;
    int listBottomMargin = 0;
    int statusLeft = 0;
    int statusTop = 0;
    int statusRight = 0;
    int statusBottom = 0;
};

}  // namespace norvane::app
