// Every dialog in every language of the user interface: nothing left in the
// source language where a translation is chosen, and every translated caption
// fits its control in the dialog-unit layout. With NORVANE_SCREENSHOTS=FOLDER each
// dialog is also saved as FOLDER/<dialog>-<language>.png, to look at.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTreeView>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "actions/manage_menu.h"
#include "address/ip_adr_dialog.h"
#include "address/qt/ip_adr_window.h"
#include "address/qt/qt_dialog_runner.h"
#include "address/qt/search_ip_window.h"
#include "address/search_ip_dialog.h"
#include "app/device_rows.h"
#include "app/qt/about_dialog.h"
#include "free_address_prober.h"
#include "main_window_fixture.h"
#include "platform/qt/message_box.h"
#include "platform/qt/qt_text.h"
#include "res/string_table.h"
#include "res/ui_language.h"
#include "tests/support/record_builder.h"

namespace norvane {
namespace {

// Covers Japanese punctuation, kana, common ideographs and the full-width and half-width forms,
// judged by single UTF-16 units. The test of the sources uses the same ranges, so a change here
// belongs there too.
bool HasJapanese(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF)) {
            return true;
        }
    }
    return false;
}

// Removes each ampersand that no other one follows. "設定(&S)" becomes "設定(S)"; in "A && B" the
// first stays and the second goes, leaving the one that is drawn.
QString WithoutMnemonic(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
}

// The width a caption needs beside what the control draws around it.
int NeededWidth(QWidget* control, const QString& text, int decoration) {
    return control->fontMetrics().horizontalAdvance(WithoutMnemonic(text)) + decoration;
}

// What is wrong with the texts `dialog` shows in a translation: captions
// wider (or, wrapped, taller) than their controls, and texts still in
// Japanese. The Japanese captions and the layout are the templates' own,
// made for another font: only translations are measured.
std::vector<std::string> TextProblems(QWidget* dialog, bool translated) {
    std::vector<std::string> problems;
    // The caller works out `fits`, because each kind of control draws something different around
    // its text. One caption can give two problems, too wide and not translated. In the source
    // language nothing is reported at all.
    const auto check = [&](QWidget* control, const QString& text, bool fits) {
        const std::string what =
            control->metaObject()->className() + std::string(" \"") + text.toStdString() + "\"";
        if (translated && !fits) {
            problems.push_back(what + " does not fit " + std::to_string(control->width()) + "x" +
                               std::to_string(control->height()));
        }
        if (translated && HasJapanese(text)) {
            problems.push_back(what + " is not translated");
        }
    };
    if (translated && HasJapanese(dialog->windowTitle())) {
        problems.push_back("title \"" + dialog->windowTitle().toStdString() +
                           "\" is not translated");
    }
    for (QWidget* control : dialog->findChildren<QWidget*>()) {
        // Asks whether the control shows when the dialog does, so controls hidden on purpose are
        // left out.
        if (!control->isVisibleTo(dialog)) {
            continue;
        }
        QStyle* style = control->style();
        // The accessible name is read out and not drawn, so its language is checked but not its
        // size.
        if (translated && HasJapanese(control->accessibleName())) {
            problems.push_back("name \"" + control->accessibleName().toStdString() +
                               "\" is not translated");
        }
        if (auto* radio = qobject_cast<QRadioButton*>(control)) {
            // A radio button loses the width of its circle and of the gap before the label.
            const int indicator = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                                  style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
            check(radio, radio->text(),
                  NeededWidth(radio, radio->text(), indicator) <= radio->width());
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            // The style's margin applies on both sides of the caption, hence twice.
            const int margin = 2 * style->pixelMetric(QStyle::PM_ButtonMargin);
            check(button, button->text(),
                  NeededWidth(button, button->text(), margin) <= button->width());
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            if (label->text().isEmpty()) {
                continue;
            }
            // A wrapped label has a fixed width and grows downwards, so its height is compared.
            // One on a single line can only grow sideways, so there the width its text asks for
            // decides.
            const bool fits = label->wordWrap()
                                  ? label->heightForWidth(label->width()) <= label->height()
                                  : label->sizeHint().width() <= label->width();
            check(label, label->text(), fits);
        } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
            // The 16 pixels are a fixed allowance beside the title, not a value taken from the
            // style.
            check(group, group->title(), NeededWidth(group, group->title(), 16) <= group->width());
        } else if (auto* tree = qobject_cast<QTreeView*>(control)) {
            const QAbstractItemModel* model = tree->model();
            for (int column = 0; column < model->columnCount(); ++column) {
                const QString title = model->headerData(column, Qt::Horizontal).toString();
                // Column titles are checked for their language alone; passing true leaves out the
                // width.
                check(tree, title, true);
            }
        }
    }
    return problems;
}

void Screenshot(QWidget* dialog, const std::string& name, const std::string& language) {
    // Without the variable nothing is saved, and the test does its checks the same way.
    const QString folder = qEnvironmentVariable("NORVANE_SCREENSHOTS");
    if (folder.isEmpty()) {
        return;
    }
    QDir().mkpath(folder);
    dialog->grab().save(folder +
                        QStringLiteral("/%1-%2.png")
                            .arg(QString::fromStdString(name), QString::fromStdString(language)));
}

void ExpectTextsShown(QWidget* dialog, const std::string& name, const std::string& language) {
    dialog->show();
    // Sizes are final and there is something to grab only once the window is on the screen. A
    // failure here returns from this helper alone, and the calling test goes on with its next
    // dialog.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    QTest::qWait(50);
    Screenshot(dialog, name, language);
    // "ja" is the source language. For it the list stays empty, so such a run shows the dialog and
    // takes the screenshot without measuring.
    for (const std::string& problem : TextProblems(dialog, language != "ja")) {
        ADD_FAILURE() << name << " in " << language << ": " << problem;
    }
}

// A free address search that stays at its first probe until it is let go.
std::shared_ptr<address::testing::ScriptedProber> HeldProber(
    const std::shared_ptr<std::atomic<bool>>& release) {
    auto prober = std::make_shared<address::testing::ScriptedProber>();
    prober->fallback = address::testing::ScriptedProber::kTimeout;
    // The flag is captured as a shared pointer, so it stays valid for a search thread that
    // outlives the caller's own pointer. The wait is limited to 500 * 10 ms = 5 s for each probe,
    // so a flag that is not set delays the test but can't hang it.
    prober->onCall = [release](int) {
        for (int i = 0; i < 500 && !*release; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    return prober;
}

// Each test in one language, back to the source texts afterwards.
class LanguageScope {
public:
    explicit LanguageScope(const std::string& language) {
        // Comes before the language is chosen, so that Qt's own lookups follow the choice as well.
        platform::InstallUiTranslator();
        EXPECT_TRUE(res::UseUiLanguage(language));
    }
    // The language is global state, and a test left in English would change the texts the next one
    // sees. In tests that declare the scope first, their local dialogs are destroyed before the
    // language goes back.
    ~LanguageScope() { res::UseUiLanguage("ja"); }
};

class TranslationTest : public ::testing::TestWithParam<const char*> {};

TEST_P(TranslationTest, EveryDialogSpeaksTheLanguageAndItsCaptionsFit) {
    const std::string language = GetParam();
    LanguageScope scope(language);

    app::CAboutDlg about(nullptr);
    ExpectTextsShown(&about, "about", language);

    // The logic gets a pointer to this adapter, so it is declared first and outlives the dialog.
    net::AdapterInfo adapter;
    adapter.address = 0xC0A80114;     // 192.168.1.20
    adapter.subnetMask = 0xFFFFFF00;  // /24
    address::QtDialogRunner runner;
    // The window works on a reference to the logic, so the logic is made first and destroyed last.
    // InitDialog then has to run before the window is shown and measured.
    address::CIpAdrDlg addressLogic(&adapter, runner,
                                    std::make_shared<address::testing::ScriptedProber>());
    address::IpAdrWindow addressDialog(addressLogic, nullptr);
    addressDialog.InitDialog();
    ExpectTextsShown(&addressDialog, "ip-address", language);

    // Holds the search at its first probe, so the dialog is measured while the search runs and not
    // after it has ended. The flag is set before reject, so the waiting probe goes on within about
    // 10 ms and does not hold up the closing.
    auto release = std::make_shared<std::atomic<bool>>(false);
    address::CSearchIpDlg searchLogic(1, 0xC0A80114, 0xFFFFFF00, 1, 2000, runner,
                                      HeldProber(release));
    address::SearchIpWindow search(searchLogic, nullptr);
    search.InitDialog();
    ExpectTextsShown(&search, "free-address-search", language);
    *release = true;
    search.reject();
}

TEST_P(TranslationTest, TheManagementMenuSpeaksTheLanguage) {
    const std::string language = GetParam();
    LanguageScope scope(language);
    platform::TemplateDialog owner(nullptr, 100, 100);
    QStringList items;
    // Must exist before the menu is shown, because the menu blocks until it is closed. The texts
    // are copied first, as the actions may not outlive the menu.
    testing_support::ModalAnswerer answer([&items](QWidget* shown) {
        if (auto* menu = qobject_cast<QMenu*>(shown)) {
            for (const QAction* action : menu->actions()) {
                // Separators have no text to translate and would spoil the count of items.
                if (!action->isSeparator()) {
                    items << action->text();
                }
            }
            menu->close();
        }
        return true;
    });
    actions::ShowManageMenu(
        owner, 0, 0,
        app::OfferWebUi | app::OfferRavarOdor | app::OfferDuvavi | app::OfferRemoteDesktop);
    // One item for each of the four offers passed in. The count also keeps an empty menu from
    // passing, since the loop below would then check nothing.
    ASSERT_EQ(items.size(), 4);
    for (const QString& item : items) {
        // Works in both directions: in Japanese each item must contain Japanese, in English none
        // may.
        EXPECT_EQ(HasJapanese(item), language == "ja") << item.toStdString();
    }
}

// MainWindowTest is already a test fixture, so just the parameter interface is added.
// TestWithParam would bring in a second test base class.
class TranslationWindowTest : public testing_support::MainWindowTest,
                              public ::testing::WithParamInterface<const char*> {};

TEST_P(TranslationWindowTest, TheMainWindowSpeaksTheLanguageAndItsCaptionsFit) {
    const std::string language = GetParam();
    LanguageScope scope(language);
    // The language is set before the start, so the window is built with its texts. The scope ends
    // with the test body, while the fixture still holds the window.
    Start();
    ExpectTextsShown(dialog.get(), "main-window", language);
}

// Names the runs by language, "ja" and "en", instead of by index, so a failure says at once which
// one it was.
const auto kNames = [](const auto& info) { return std::string(info.param); };
INSTANTIATE_TEST_SUITE_P(Languages, TranslationTest, ::testing::Values("ja", "en"), kNames);
INSTANTIATE_TEST_SUITE_P(Languages, TranslationWindowTest, ::testing::Values("ja", "en"), kNames);

// Cells of the device list follow the language; the string table too.
TEST(TranslationTextTest, NumberedAndFixedTextsFollowTheLanguage) {
    // Switches the language by hand, as the change from one to the other is itself under test. The
    // last switch goes back to Japanese, which the other tests start from.
    ASSERT_TRUE(res::UseUiLanguage("en"));
    EXPECT_EQ(res::LoadString(125), "Static");
    // A fixed text is looked up by its context and its Japanese source, a numbered one by its
    // number; both must follow the same switch.
    EXPECT_EQ(res::Translate("DeviceList", "正常"), "Normal");
    EXPECT_EQ(res::LoadString(121), "Norvane");  // the same in both
    EXPECT_FALSE(res::UseUiLanguage("xx"));
    EXPECT_EQ(res::LoadString(125), "Static");  // an unknown language changes nothing
    ASSERT_TRUE(res::UseUiLanguage("ja"));
    EXPECT_EQ(res::LoadString(125), "固定");
}

// The list's cells of every disk and array state, model series and address
// kind, in English: only the appliances' own texts may stay Japanese.
TEST(TranslationTextTest, EveryFixedCellTextHasItsTranslation) {
    LanguageScope scope("en");
    using protocol::Block;
    using testing_support::Ip;
    // Gives a new builder on each call, so what one row sets does not carry over to the next. The
    // name is plain ASCII, so any Japanese found in a cell comes from the program's own texts.
    const auto base = [] {
        return testing_support::RecordBuilder()
            .Name("NAS")
            .Flags(protocol::FlagExtendedStatus)
            .Address(Block::Primary, Ip(10, 0, 0, 1), 0);
    };
    // Rows of kind 1 vary the disks, with one row that has none, kind 2 the Os number and kind 3
    // the arrays. A state that gets a text of its own needs a row here, or its translation goes
    // unchecked.
    const struct {
        uint32_t kind;
        protocol::DeviceRecord record;
    } cases[] = {
        {1, base().Disks({{1, 0}, {2, 0}}).Build()},
        {1, base().Disks({{4, 10}}).Build()},
        {1, base().Disks({{8, 0}}).Build()},
        {1, base().Disks({{9, 0}}).Build()},
        {1, base().Disks({{1, 0}}).Build()},
        {1, base().Build()},
        {2, base().Os(257).Build()},
        {2, base().Os(513).Build()},
        {2, base().Os(769).Build()},
        {3, base().Arrays(1, 0, 0, 0).Build()},
        {3, base().Arrays(0, 0, 2, 5).Build()},
        {3, base().Arrays(4, 0, 0, 0).Build()},
        {3, base().Arrays(8, 0, 0, 0).Build()},
        {3, base().Arrays(0, 0, 0, 0).Build()},
    };
    for (const auto& c : cases) {
        for (const std::string& cell : app::CellsOf(c.record, c.kind)) {
            EXPECT_FALSE(HasJapanese(platform::FromUtf8(cell)))
                << "kind " << c.kind << ": " << cell;
        }
    }
}

// A text added to the string table without its translation shows up here.
TEST(TranslationTextTest, EveryNumberedTextHasItsTranslation) {
    LanguageScope scope("en");
    // Goes through the whole range instead of a list of numbers, so a new text is covered without
    // a change here as long as its number is below 1000. Numbers without a text pass, provided
    // that what LoadString returns for them has no Japanese in it.
    for (int id = 0; id < 1000; ++id) {
        EXPECT_FALSE(HasJapanese(platform::FromUtf8(res::LoadString(id))))
            << "string " << id << ": " << res::LoadString(id);
    }
}

}  // namespace
}  // namespace norvane
