#include "address/qt/search_ip_window.h"

#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <vector>

#include "address/qt/search_animation.h"
#include "platform/message_box.h"

namespace norvane::address {

namespace {

// The animation control: the search clip in a loop while it plays.
class Animation : public QLabel, public platform::AnimationControl {
public:
    Animation() {
        setAlignment(Qt::AlignCenter);
        timer.setInterval(kAnimationFrameMs);
        connect(&timer, &QTimer::timeout, this, [this] { NextFrame(); });
    }

    void Play(bool play) override {
        if (play) {
            frames = SearchAnimationFrames();
            frame = 0;
            NextFrame();
            timer.start();
        } else {
            timer.stop();
            clear();
        }
    }

private:
    void NextFrame() {
        if (frames.empty()) {
            return;
        }
        setPixmap(frames[frame]);
        frame = (frame + 1) % frames.size();
    }

    QTimer timer;
    std::vector<QPixmap> frames;
    size_t frame = 0;
};

}  // namespace

SearchIpWindow::SearchIpWindow(CSearchIpDlg& logic, QWidget* parent)
    : LogicDialog(parent, 187, 87, logic) {
    setWindowTitle(QString::fromUtf8("空きIPｱﾄﾞﾚｽ検出ﾀﾞｲｱﾛｸﾞ"));
    auto* cancel = AddControl(platform::kIdCancel, new QPushButton(QString::fromUtf8("ｷｬﾝｾﾙ")), 132,
                              68, 50, 14);
    // Enter is the dialog's OK, never this button.
    cancel->setAutoDefault(false);
    auto* message = AddControl(CSearchIpDlg::kMessage, new QLabel, 59, 11, 124, 24);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    AddControl(CSearchIpDlg::kAddressLabel, new QLabel(QString::fromUtf8("IPアドレス：")), 5, 43,
               40, 8);
    auto* progress = AddControl(CSearchIpDlg::kProgress, new QProgressBar, 8, 56, 172, 8);
    progress->setTextVisible(false);
    AddControl(CSearchIpDlg::kCandidate, new QLabel(QStringLiteral("0.0.0.0")), 53, 43, 120, 8);
    AddControl(CSearchIpDlg::kAnimation, new Animation, 14, 5, 30, 30);
}

}  // namespace norvane::address
