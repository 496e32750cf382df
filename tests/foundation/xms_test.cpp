#include <gtest/gtest.h>

#include <vector>

#include "platform/xms.h"

TEST(Xms, RoundTripsOddLengthsAndOffsets) {
    XMMlibinit();
    uint32_t free0 = XMMfreebytes();
    int h = XMMalloc(1001);
    ASSERT_GT(h, 0);
    EXPECT_EQ(free0 - XMMfreebytes(), 1024u);  // whole kilobytes
    std::vector<uint8_t> src(1001), dst(1001, 0);
    for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i * 31 + 7);
    EXPECT_EQ(XMMcopy(1001, 0, uintptr_t(src.data()), h, 0), 0);
    EXPECT_EQ(XMMcopy(1001, h, 0, 0, uintptr_t(dst.data())), 0);
    EXPECT_EQ(src, dst);
    uint8_t three[3] = {};
    EXPECT_EQ(XMMcopy(3, h, 17, 0, uintptr_t(three)), 0);
    EXPECT_EQ(three[0], src[17]);
    EXPECT_EQ(three[2], src[19]);
    EXPECT_EQ(XMMcopy(8, h, 1020, 0, uintptr_t(dst.data())), -1);  // past the block
    EXPECT_EQ(XMMfree(h), 0);
    EXPECT_EQ(XMMfree(h), -1);
    EXPECT_EQ(XMMcopy(4, h, 0, 0, uintptr_t(dst.data())), -1);
    EXPECT_EQ(XMMfreebytes(), free0);
}

TEST(Xms, CapacityAndLimits) {
    XMMlibinit();
    EXPECT_EQ(XMMalloc(64u << 20), -1);
    std::vector<int> hs;
    for (int h; (h = XMMalloc(1u << 20)) > 0;) hs.push_back(h);
    EXPECT_EQ(hs.size(), size_t(kXmsCapacity >> 20));
    for (int h : hs) EXPECT_EQ(XMMfree(h), 0);
}
