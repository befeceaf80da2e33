/*
 * Checks that an image's fill amount reads as a value from 0 to 1, with NaN read as 0, whether it
 * came through the setter or was written straight into the field.
 */
#include "platform/ui/Image.h"

#include <limits>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ImageFill, FillAmountStaysWithinZeroAndOne) {
    struct Case {
        float set;
        float fill;
    };
    const Case cases[] = {
        {0.25f, 0.25f},
        {0.0f, 0.0f},
        {1.0f, 1.0f},
        {-0.5f, 0.0f},
        {1.5f, 1.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    // The raw write below goes around the setter, so the getter has to clamp as well. The assert
    // stops the test before a missing field would be dereferenced.
    const FieldInfo* field = ClassOf<Image>().FindField("fillAmount");
    ASSERT_NE(field, nullptr);
    for (const Case& c : cases) {
        Image image;
        image.SetFillAmount(c.set);
        EXPECT_EQ(image.GetFillAmount(), c.fill) << c.set;
        // A value read from content, written straight into the field, reads clamped too.
        Image loaded;
        *static_cast<float*>(field->AddressIn(loaded)) = c.set;
        EXPECT_EQ(loaded.GetFillAmount(), c.fill) << c.set;
    }
}

}  // namespace
}  // namespace platform
