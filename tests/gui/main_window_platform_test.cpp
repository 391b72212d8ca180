#include <gtest/gtest.h>
#include <sys/socket.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTest>
#include <string>
#include <thread>

#include "discovery_udp_peer.h"
#include "main_window_support.h"
#include "platform/message_box.h"
#include "platform/qt/dialog_units.h"
#include "platform/qt/message_box.h"
#include "platform/qt/qt_message_target.h"

namespace norvane::platform {
namespace {

// Counts the messages it gets; for 1125 it reads one datagram from the
// socket named by wParam, as the window's handler does.
class Receiver : public QObject {
public:
    // Events that are not window messages go on to QObject, so the receiver still behaves as an
    // ordinary object.
    bool event(QEvent* event) override {
        auto* message = dynamic_cast<WindowMessageEvent*>(event);
        if (message == nullptr) {
            return QObject::event(event);
        }
        ++messages;
        lastWParam = message->wParam;
        if (message->message == 1125) {
            char buffer[64];
            // Taking the datagram is what stops the socket from being readable. Datagrams are
            // counted apart from messages, so a message that found nothing to read would show as a
            // difference between the two.
            if (recv(static_cast<int>(message->wParam), buffer, sizeof buffer, 0) >= 0) {
                ++datagrams;
            }
        }
        return true;
    }
    int messages = 0;
    int datagrams = 0;
    uintptr_t lastWParam = 0;
};

TEST(QtMessageTargetTest, PostedMessagesArriveLaterFromAnyThread) {
    Receiver receiver;
    QtMessageTarget target(&receiver);
    ASSERT_TRUE(target.PostMessage(1124, 1, 0));
    // Posting must only queue: a receiver called from inside PostMessage would already have
    // counted 1.
    EXPECT_EQ(receiver.messages, 0);
    QCoreApplication::sendPostedEvents(&receiver);
    EXPECT_EQ(receiver.messages, 1);
    EXPECT_EQ(receiver.lastWParam, 1u);

    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            target.PostMessage(1124, 2, 0);
        }
    });
    // After the join all 100 posts are queued, so one delivery on this thread brings the count
    // from 1 to 101.
    worker.join();
    QCoreApplication::sendPostedEvents(&receiver);
    EXPECT_EQ(receiver.messages, 101);
    // Not a window message number.
    EXPECT_FALSE(target.PostMessage(12, 0, 0));
}

TEST(QtMessageTargetTest, AWatchedSocketDeliversOneMessagePerDatagram) {
    Receiver receiver;
    QtMessageTarget target(&receiver);
    testing_support::UdpPeer socket;
    testing_support::UdpPeer sender;
    ASSERT_TRUE(target.WatchSocket(socket.fd, 1125));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(sender.SendTo(socket.Port(), {1, 2, 3}));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return receiver.datagrams == 3; }, 5000));
    // The wait above ends as soon as the third datagram is read. This pause gives a surplus
    // message time to arrive before the messages are counted.
    QTest::qWait(50);
    EXPECT_EQ(receiver.messages, 3);
    EXPECT_EQ(receiver.lastWParam, static_cast<uintptr_t>(socket.fd));

    target.UnwatchSocket(socket.fd);
    // The datagram still reaches the socket, but with the watch removed it must not cause a fourth
    // message.
    ASSERT_TRUE(sender.SendTo(socket.Port(), {4}));
    QTest::qWait(100);
    EXPECT_EQ(receiver.messages, 3);
}

// Reads ahead as the discovery client does: a socket message that finds its
// backlog empty takes the datagram and makes `readAhead` entries of it; each
// message handles one entry, posts a notification, and announces the rest.
class BacklogReceiver : public QObject {
public:
    bool event(QEvent* event) override {
        auto* message = dynamic_cast<WindowMessageEvent*>(event);
        if (message == nullptr) {
            return QObject::event(event);
        }
        if (message->message == 1124) {
            // The order string holds 'r' for each entry handled and 'n' for each notification, so
            // a correct run reads "rnrnrn".
            order.push_back('n');
            return true;
        }
        char buffer[64];
        // The socket is read only once the backlog is used up, and without blocking, since a
        // posted 1125 can come when no datagram is waiting.
        if (backlog == 0 && recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) >= 0) {
            backlog = readAhead;
        }
        if (backlog == 0) {
            return true;
        }
        --backlog;
        order.push_back('r');
        // Slow enough that a backlog outlasts the delivery budget.
        QElapsedTimer spent;
        spent.start();
        // At 20 microseconds an entry, 1000 entries take at least 20 milliseconds.
        while (spent.nsecsElapsed() < 20000) {
        }
        // The notification is posted before the next socket message. Delivery in posting order
        // then puts an 'n' between two 'r's, which is what the test looks for.
        target->PostMessage(1124, 1, 0);
        // The last entry announces nothing further, so the chain of posts ends by itself.
        if (backlog > 0) {
            target->PostMessage(1125, 0, 0);
        }
        return true;
    }
    QtMessageTarget* target = nullptr;
    int fd = -1;
    int readAhead = 0;
    int backlog = 0;
    std::string order;
};

TEST(QtMessageTargetTest, ABacklogIsHandedOnEachMessageFollowedByItsNotification) {
    constexpr int kEntries = 1000;
    // The backlog is either made from one datagram read on a socket wake-up, or is there
    // beforehand and set going by a post with no datagram sent.
    for (const bool byReadiness : {true, false}) {
        SCOPED_TRACE(byReadiness ? "woken by the socket" : "announced by a post");
        BacklogReceiver receiver;
        QtMessageTarget target(&receiver);
        testing_support::UdpPeer socket;
        testing_support::UdpPeer sender;
        receiver.target = &target;
        receiver.fd = socket.fd;
        ASSERT_TRUE(target.WatchSocket(socket.fd, 1125));
        if (byReadiness) {
            receiver.readAhead = kEntries;
            ASSERT_TRUE(sender.SendTo(socket.Port(), {1}));
        } else {
            // As the pause between the search packets leaves it.
            receiver.backlog = kEntries;
            ASSERT_TRUE(target.PostMessage(1125, 0, 0));
        }
        // Each of the 1000 entries adds one 'r' and one 'n', 2000 characters in all.
        ASSERT_TRUE(QTest::qWaitFor([&] { return receiver.order.size() == 2u * kEntries; }, 20000));
        // Never two socket messages without the notification between.
        EXPECT_EQ(receiver.order.find("rr"), std::string::npos) << receiver.order.substr(0, 60);
        // The socket is declared after the target and so is destroyed before it; the watch has to
        // end first.
        target.UnwatchSocket(socket.fd);
    }
}

TEST(DialogUnitsTest, FourXUnitsAreOneCharacterAndEightYUnitsOneLine) {
    const QFont font = DialogFont();
    EXPECT_EQ(font.pointSize(), 9);
    const QFontMetrics metrics(font);
    // With 4 units to a character and 8 to a line, a width of 40 is 10 characters and a height of
    // 16 is 2 lines.
    EXPECT_EQ(DluRect(font, 4, 8, 40, 16),
              QRect(metrics.averageCharWidth(), metrics.height(), 10 * metrics.averageCharWidth(),
                    2 * metrics.height()));
}

TEST(MessageBoxTest, AnswersAndCaptions) {
    struct Case {
        unsigned type;
        QString press;  // the button's text contains it
        int answer;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {kMbYesNo | kMbIconExclamation, QStringLiteral("はい"), kIdYes, QMessageBox::Warning},
        {kMbYesNo | kMbIconExclamation, QStringLiteral("いいえ"), kIdNo, QMessageBox::Warning},
        {kMbOk, QStringLiteral("OK"), kIdOk, QMessageBox::NoIcon},
    };
    for (const Case& c : cases) {
        QString caption;
        QString text;
        QMessageBox::Icon icon = QMessageBox::Critical;
        bool pressed = false;
        testing_support::ModalAnswerer answer([&](QWidget* shown) {
            auto* box = qobject_cast<QMessageBox*>(shown);
            if (box == nullptr) {
                return false;
            }
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            for (QAbstractButton* button : box->buttons()) {
                if (button->text().contains(c.press)) {
                    pressed = true;
                    button->click();
                    return true;
                }
            }
            box->reject();
            return true;
        });
        EXPECT_EQ(MessageBox(nullptr, "プログラムを終了します。", "Norvane", c.type), c.answer)
            << c.press.toStdString();
        EXPECT_TRUE(pressed) << c.press.toStdString();
        EXPECT_EQ(caption, QStringLiteral("Norvane"));
        EXPECT_EQ(text, QStringLiteral("プログラムを終了します。"));
        EXPECT_EQ(icon, c.icon);
    }
}

}  // namespace
}  // namespace norvane::platform
