// The compact text of the backplot page's data: the varints, zig-zag and
// base64 that the page's script reads back, and the JSON strings that must
// not end the script element they stand in.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "clview/page_data.h"

TEST(PageData, Base64IsTheStandardAlphabetWithItsPadding)
{
    EXPECT_EQ(base64(""), "");
    EXPECT_EQ(base64("f"), "Zg==");
    EXPECT_EQ(base64("fo"), "Zm8=");
    EXPECT_EQ(base64("foo"), "Zm9v");
    EXPECT_EQ(base64("foobar"), "Zm9vYmFy");
    EXPECT_EQ(base64(std::string("\xff\xfe\x00", 3)), "//4A");
}

TEST(PageData, VarintsHoldSevenBitsAByteLowBitsFirst)
{
    const struct {
        std::uint64_t value;
        std::string bytes;
    } cases[] = {
        {0, std::string(1, '\0')},
        {127, "\x7f"},
        {128, "\x80\x01"},
        {599, "\xd7\x04"},
        {std::uint64_t{1} << 32, "\x80\x80\x80\x80\x10"},
    };
    for (const auto& c : cases) {
        std::string bytes;
        append_varint(bytes, c.value);
        EXPECT_EQ(bytes, c.bytes) << c.value;
    }
}

TEST(PageData, ZigzagTakesSmallMagnitudesOfEitherSignToSmallNumbers)
{
    EXPECT_EQ(zigzag(0), 0u);
    EXPECT_EQ(zigzag(-1), 1u);
    EXPECT_EQ(zigzag(1), 2u);
    EXPECT_EQ(zigzag(-300), 599u);
    EXPECT_EQ(zigzag(INT64_MIN), UINT64_MAX);
}

TEST(PageData, JsonStringsCannotEndTheScriptTheyStandIn)
{
    EXPECT_EQ(json_string("a\"b\\c\nd"), "\"a\\\"b\\\\c\\nd\"");
    EXPECT_EQ(json_string("</script><!--&"), "\"\\u003c/script\\u003e\\u003c!--\\u0026\"");
    // Bytes past ASCII stand for themselves, as the code points below 256.
    EXPECT_EQ(json_string("\x8f\x01"), "\"\\u008f\\u0001\"");
}
