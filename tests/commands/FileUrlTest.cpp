#include "window/commands/FileUrl.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct UrlCase {
    const char* name;
    std::string path;
    std::string url;
};

class FileUrlTable : public testing::TestWithParam<UrlCase> {};

TEST_P(FileUrlTable, EscapesEveryByteAUrlCannotHold) {
    EXPECT_EQ(commands::FileUrlOf(GetParam().path), GetParam().url);
}

// Each row's name becomes its test's name, so it must hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileUrlTable,
    testing::Values(
        UrlCase{"PlainPath", "/games/orvantel/help/index.htm", "file:///games/orvantel/help/index.htm"},
        UrlCase{"UnreservedBytesStay", "/Az09-._~/x", "file:///Az09-._~/x"},
        UrlCase{"Spaces", "/my games/a b.htm", "file:///my%20games/a%20b.htm"},
        UrlCase{"QuotesAndShellBytes", "/\"a\" 'b' $c;d&e|f`g",
                "file:///%22a%22%20%27b%27%20%24c%3Bd%26e%7Cf%60g"},
        UrlCase{"UrlBytes", "/100%#top?x=1+2", "file:///100%25%23top%3Fx%3D1%2B2"},
        UrlCase{"BackslashAndControlBytes", std::string("/a\\b\tc\x7F", 7), "file:///a%5Cb%09c%7F"},
        UrlCase{"Utf8Bytes", "/\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0", "file:///%E3%82%B2%E3%83%BC%E3%83%A0"},
        UrlCase{"ShiftJisBytes", "/\x95\x5C", "file:///%95%5C"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
