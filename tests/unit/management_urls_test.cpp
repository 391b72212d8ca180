/*
 * Checks the management page URLs built from the texts in a device record: a tail gives a URL only
 * while the host stays the appliance's own address, and the web UI path can't change the host at
 * all.
 */
#include "app/management_urls.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "record_builder.h"

namespace norvane::app {
namespace {

using testing_support::RecordBuilder;

// The tails an appliance may advertise: those that keep the host give their
// URL, the others none (the menu refuses them, norvane-find leaves them out).
TEST(ManagementUrlsTest, ATailThatWouldMoveTheUrlToAnotherHostGivesNone) {
    const struct {
        const char* tail;
        const char* url;  // nullptr: none
    } cases[] = {
        {"/path", "http://10.1.0.11/path"},
        {":8080/admin", "http://10.1.0.11:8080/admin"},
        {"?query=1", "http://10.1.0.11?query=1"},
        {"#frag", "http://10.1.0.11#frag"},
        {"\\@evil.example/", "http://10.1.0.11\\@evil.example/"},
        {"@evil.example/login", nullptr},
        {".evil.example:80/", nullptr},
        {":80@evil.example/", nullptr},
        {":http/", nullptr},
        {"1/", nullptr},
        {" .evil.example/", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        // Both tails get the same text, so one table holds both URLs to the same rule.
        const protocol::DeviceRecord record = RecordBuilder()
                                                  .Text(protocol::kRavarOdorUrlTail, c.tail)
                                                  .Text(protocol::kDuvaviUrlTail, c.tail)
                                                  .Build();
        const ManagementUrls urls = BuildManagementUrls(1, record, "10.1.0.11");
        const std::optional<std::string> expected =
            c.url != nullptr ? std::optional<std::string>(c.url) : std::nullopt;
        EXPECT_EQ(urls.ravarOdor, expected);
        EXPECT_EQ(urls.duvavi, expected);
        // The offer bits follow from the tail being present, even where no URL results.
        EXPECT_EQ(OfferBits(1, record), OfferRavarOdor | OfferDuvavi);
    }
}

TEST(ManagementUrlsTest, TheWebUiUrlKeepsTheHostWhateverItsPath) {
    const protocol::DeviceRecord record =
        RecordBuilder().Os(0x80).Text(protocol::kWebUiPath, "@evil.example").Build();
    const ManagementUrls urls = BuildManagementUrls(1, record, "10.1.0.11");
    // Stops here without a URL, since the next line dereferences it.
    ASSERT_TRUE(urls.webUi);
    EXPECT_TRUE(KeepsHost(*urls.webUi, "10.1.0.11")) << *urls.webUi;
}

}  // namespace
}  // namespace norvane::app
