/*
 * Keeps the Japanese source texts by number and passes each text looked up through the translator
 * set at that moment. LoadString finds the entry and hands its text to Translate under the context
 * "StringTable"; other callers can use Translate directly with their own context. The table is
 * constant, so the translator pointer is the only state that changes.
 */
#include "res/string_table.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <utility>

namespace norvane::res {
namespace {

using Entry = std::pair<int, std::string_view>;

// Sorted by number.
constexpr std::array kStrings = {
    Entry{101, "バージョン情報(&A)..."},
    Entry{102, "サーバーアプライアンス名"},
    Entry{103, "IPアドレス-1"},
    Entry{104, "MACアドレス-1"},
    Entry{105, "グループ"},
    Entry{106, "再検索(&R)"},
    Entry{107, "検索中止(&C)"},
    Entry{108, "検索しています・・・"},
    Entry{109, "・"},
    Entry{110,
          "選択されたホストには、有効なIPアドレスが設定されていません。\n"
          "ここで仮のIPアドレスを設定してください。"},
    Entry{111, "%sの設定に空白があります。\n設定をやり直してください。"},
    Entry{112, "IPアドレス"},
    Entry{113, "サブネットマスク"},
    Entry{114, "仮IPアドレスを設定しています。　しばらくお待ちください"},
    Entry{115, "設定(&S)"},
    Entry{116, "中止(&A)"},
    Entry{117, "空いているIPアドレスの検出に失敗しました。\n手動でIPアドレスを設定してください。"},
    Entry{118, "空いているIPアドレスを検索しています。\nしばらくお待ちください。"},
    Entry{119,
          "’%d.%d.%d.%d’は使用されている可能性があります。\n"
          "他のIPアドレスを指定してください。"},
    Entry{120, "’%d.%d.%d.%d’が、使用されていないIPアドレスかどうか確認しています。"},
    Entry{121, "Norvane"},
    Entry{122,
          "通常使用するブラウザとしてInternet Explorerが選択されていません。\n"
          "Web UIを使用するためにはInternet Explorer 5.x以上が必要です。\n"
          "Internet "
          "Explorerを通常使用するブラウザとして設定してから本プログラムを起動してください。\n"
          "プログラムを終了します。"},
    Entry{123, "%sとして有効でない値が設定されています。"},
    Entry{124, "DHCP"},
    Entry{125, "固定"},
    Entry{127, "OS Version"},
    Entry{128, "RAID情報"},
    Entry{129, "残容量"},
    Entry{130, "選択されたホストではサポートされていません。"},
    Entry{131,
          "選択されたホストとはネットワークアドレスが異なります。\n"
          "異なったネットワークアドレスでは接続できない場合があります。\n"
          "選択されたホストに仮のIPアドレスを設定しますか？"},
    Entry{132, "   -"},
    Entry{133, "IPアドレス-2"},
    Entry{134, "MACアドレス-2"},
    Entry{135, "NasWebUI"},
    Entry{136, "IPアドレス-3"},
    Entry{137, "IPアドレス-4"},
    Entry{138, "MACアドレス-3"},
    Entry{139, "MACアドレス-4"},
    Entry{140, "RavarOdor"},
    Entry{141, "DUVAVI"},
    Entry{
        200,
        "ICMPエコー要求を送信できないため、空いているIPアドレスを検出できません。\n"
        "net.ipv4.ping_group_range（sysctl）に本プログラムを実行するユーザーのグループを含めるか、"
        "本プログラムにcap_net_rawの権限を与えてください。"},
    Entry{201, "0 から 255 までの値を指定してください。"},
    Entry{202, "管理ページのURLが選択されたホスト以外を指しているため、開きません。"},
};

// LoadString's binary search could miss an entry out of order, so a misplaced one stops the build.
// Equal numbers would pass this check, and the search would then find the first of them.
static_assert(std::ranges::is_sorted(kStrings, {}, &Entry::first));

// Null stands for the source texts.
std::atomic<Translator> translator = nullptr;

}  // namespace

void SetTranslator(Translator t) {
    translator = t;
}

std::string_view Translate(std::string_view context, std::string_view source) {
    // Loaded once, so that the pointer tested is also the one called if SetTranslator runs in
    // between.
    const Translator current = translator.load();
    if (current == nullptr || source.empty()) {
        return source;
    }
    const std::string_view translated = current(context, source);
    // A text the translation lacks shows in Japanese instead of blank.
    return translated.empty() ? source : translated;
}

std::string_view LoadString(int id) {
    // Gives the first entry numbered `id` or higher, so a gap lands on its neighbour: 126 finds
    // 127 and is turned away by the comparison, while 203 gives end().
    const auto* it = std::ranges::lower_bound(kStrings, id, {}, &Entry::first);
    if (it == kStrings.end() || it->first != id) {
        return {};
    }
    // The Japanese text itself is the lookup key, so a text edited in the table stays untranslated
    // until the translations carry the same wording.
    return Translate("StringTable", it->second);
}

}  // namespace norvane::res
