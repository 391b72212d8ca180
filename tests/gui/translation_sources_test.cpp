// The translations against the sources: every Japanese text written in the
// window's code has its finished English translation, whatever shows it.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QXmlStreamReader>
#include <set>
#include <string>
#include <vector>

namespace {

// The source folder is fixed when the test is built, so the sources must still be there when it
// runs.
const QString kRoot = QStringLiteral(NORVANE_SOURCE_DIR);

// The first range takes in Japanese punctuation, kana and the common ideographs, the second the
// full-width and half-width forms. Both lie outside the surrogates, so looking at single UTF-16
// units is enough. One such character makes the whole text count as Japanese.
bool HasJapanese(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF)) {
            return true;
        }
    }
    return false;
}

// The string literals of a C++ source, comments skipped, adjacent literals
// joined, the usual escapes read.
std::vector<std::string> Literals(const std::string& code) {
    std::vector<std::string> literals;
    // True while nothing but blanks and comments has followed the last ordinary literal, so that a
    // literal coming next continues it.
    bool joinable = false;
    size_t i = 0;
    while (i < code.size()) {
        const char c = code[i];
        // A comment leaves `joinable` alone, as it does not part adjacent literals. If the last
        // line has no line break, find gives npos, which is past the size and ends the loop.
        if (code.compare(i, 2, "//") == 0) {
            i = code.find('\n', i);
            continue;
        }
        if (code.compare(i, 2, "/*") == 0) {
            i = code.find("*/", i) + 2;
            continue;
        }
        if (c == '\'') {
            // The search starts behind the character itself, so '"' opens no string and '\'' does
            // not end at its escaped quote. In '\'' the closing quote is at i + 3, in 'a' at i +
            // 2.
            i = code.find('\'', i + (code[i + 1] == '\\' ? 3 : 2)) + 1;
            joinable = false;
            continue;
        }
        if (c == 'R' && code.compare(i + 1, 1, "\"") == 0) {
            const size_t open = code.find('(', i);
            // The delimiter between the quote and the bracket belongs to the end mark: R"x( gives
            // )x" as the end. A plain quote inside the text therefore does not end it, and
            // backslashes stay as they are.
            const std::string end = ")" + code.substr(i + 2, open - i - 2) + "\"";
            const size_t close = code.find(end, open);
            literals.push_back(code.substr(open + 1, close - open - 1));
            i = close + end.size();
            joinable = false;
            continue;
        }
        if (c == '"') {
            std::string text;
            for (++i; code[i] != '"'; ++i) {
                if (code[i] == '\\') {
                    const char next = code[++i];
                    // Besides \n and \t, an escaped character stands for itself, which is right
                    // for \" and \\.
                    text += next == 'n' ? '\n' : next == 't' ? '\t' : next;
                } else {
                    text += code[i];
                }
            }
            ++i;
            if (joinable) {
                literals.back() += text;
            } else {
                literals.push_back(text);
            }
            joinable = true;
            continue;
        }
        // Anything else between two literals, such as the comma in f("七", "八"), keeps them apart.
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r') {
            joinable = false;
        }
        ++i;
    }
    return literals;
}

// Finished texts are kept by source text alone, without their context. A text translated in one
// context thus counts for its other uses too.
struct Translations {
    std::set<QString> finished;
    std::vector<std::string> problems;
};

Translations ReadTranslations(const QString& path) {
    Translations read;
    QFile file(path);
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    // Kept from one element to the next: in a message the source comes before its translation, so
    // this is the text the translation belongs to.
    QString source;
    // The error check ends the loop on broken XML, where the end of the document would not be
    // reached. The error itself is reported after the loop.
    while (xml.readNext() != QXmlStreamReader::EndDocument && !xml.hasError()) {
        if (!xml.isStartElement()) {
            continue;
        }
        if (xml.name() == u"source") {
            source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            const QString type = xml.attributes().value(QStringLiteral("type")).toString();
            const QString text = xml.readElementText();
            // A finished entry has no type attribute; unfinished and outdated ones carry one. An
            // empty translation, or one that still has Japanese in it, is a problem even without
            // the attribute.
            if (!type.isEmpty() || text.isEmpty() || HasJapanese(text)) {
                read.problems.push_back(source.toStdString() + " -> \"" + text.toStdString() +
                                        "\" " + type.toStdString());
            } else {
                read.finished.insert(source);
            }
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return read;
}

TEST(TranslationSources, EveryJapaneseTextOfTheWindowHasAFinishedEnglishTranslation) {
    const Translations english =
        ReadTranslations(kRoot + QStringLiteral("/res/translations/norvane_en.ts"));
    for (const std::string& problem : english.problems) {
        ADD_FAILURE() << "unfinished: " << problem;
    }
    int files = 0;
    int japanese = 0;
    // A folder that is not in this list is not searched, so a new one with window texts has to be
    // added.
    for (const char* folder : {"app", "actions", "address", "platform", "protocol", "res"}) {
        QDirIterator it(kRoot + u'/' + QString::fromLatin1(folder), {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The numbered texts: each number is checked by the window's tests.
            if (path.endsWith(QStringLiteral("/res/string_table.cpp"))) {
                continue;
            }
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            ++files;
            for (const std::string& literal : Literals(file.readAll().toStdString())) {
                const QString text = QString::fromStdString(literal);
                japanese += HasJapanese(text) ? 1 : 0;
                // Texts without Japanese need no entry. The literal must equal the source text
                // exactly, including its mnemonic and line breaks.
                if (HasJapanese(text) && english.finished.count(text) == 0) {
                    ADD_FAILURE() << path.mid(kRoot.size() + 1).toStdString() << ": \"" << literal
                                  << "\" has no English translation";
                }
            }
        }
    }
    // Lower bounds, so that a wrong folder or a reader that finds nothing can't pass as
    // "everything is translated".
    EXPECT_GT(files, 50);
    EXPECT_GT(japanese, 50);
}

// The reader itself, on the forms the sources use.
TEST(TranslationSources, LiteralsAreReadAsTheCompilerReadsThem) {
    // Covers both kinds of comment, whose quoted texts must not appear, joined literals, a quote
    // as a character, a raw string with quotes inside, and two arguments that must stay apart.
    const std::string code =
        "// \"コメント\"\n"
        "auto a = \"一\" \"二\\n\";  /* \"三\" */\n"
        "char q = '\"'; auto b = QStringLiteral(\"四(&S)\");\n"
        "auto c = R\"x(五 \"六\")x\"; f(\"七\", \"八\");\n";
    EXPECT_EQ(Literals(code),
              (std::vector<std::string>{"一二\n", "四(&S)", "五 \"六\"", "七", "八"}));
}

}  // namespace
