/*
 * Names string table numbers for the int parameters of LoadString and FormatString, to which an
 * unscoped enum converts by itself; a value without an entry in the table compiles but yields an
 * empty text.
 */
#pragma once

namespace norvane::res {

// The numbers of the string table's texts (string_table.cpp), by use.
enum TextId : int {
    kAboutItemText = 101,
    kNameTitle = 102,
    kReSearchText = 106,
    kStopSearchText = 107,
    kSearchingText = 108,
    kDotText = 109,
    kIpAdrIntroText = 110,
    kBlankFieldFormat = 111,
    kAddressFieldName = 112,
    kMaskFieldName = 113,
    kSettingAddressText = 114,
    kSettingText = 115,
    kAbortText = 116,
    kSearchFailedText = 117,
    kSearchingFreeText = 118,
    // Text 119, like 120, holds four "%d", which FormatString leaves as they are.
    kInUseFormat = 119,
    kCheckingFormat = 120,
    kProductNameText = 121,
    kNoBrowserQuestion = 122,
    kInvalidValueFormat = 123,
    kDhcpText = 124,
    kFixedText = 125,
    kNotSupportedText = 130,
    kDifferentNetworkQuestion = 131,
    kNoValueText = 132,
    // Our own texts.
    kProbeDeniedText = 200,
    kOctetRangeText = 201,
    kForeignHostUrlText = 202,
};

}  // namespace norvane::res
