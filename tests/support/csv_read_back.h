#pragma once

#include <csv.h>

#include <string>
#include <vector>

namespace norvane::testing_support {

// A CSV document read back by libcsv in strict mode: its records and their
// fields, after a UTF-8 byte order mark (`bom`), which a spreadsheet takes
// off as well. `ok` is false when the parser refuses the text.
struct CsvReadBack {
    std::vector<std::vector<std::string>> records;
    bool ok = false;
    bool bom = false;
};

inline CsvReadBack ReadCsv(std::string text) {
    CsvReadBack result;
    result.bom = text.starts_with("\xEF\xBB\xBF");
    if (result.bom) {
        text.erase(0, 3);
    }
    std::vector<std::string> record;
    struct Sink {
        std::vector<std::string>* record;
        CsvReadBack* result;
    } sink{&record, &result};
    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        return result;
    }
    const auto onField = [](void* data, size_t size, void* context) {
        static_cast<Sink*>(context)->record->emplace_back(static_cast<const char*>(data), size);
    };
    const auto onRecord = [](int, void* context) {
        auto* s = static_cast<Sink*>(context);
        s->result->records.push_back(*s->record);
        s->record->clear();
    };
    result.ok =
        csv_parse(&parser, text.data(), text.size(), onField, onRecord, &sink) == text.size() &&
        csv_fini(&parser, onField, onRecord, &sink) == 0;
    csv_free(&parser);
    return result;
}

}  // namespace norvane::testing_support
