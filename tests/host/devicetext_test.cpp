// Tests of device-family user texts and family traits.
#include "hostlib_common/host_reset.h"
#include "hostlib_device/dev_family.h"
#include "hostlib_devicetext/dstr.h"
#include "testsupport/host_test.h"

#include <gtest/gtest.h>

namespace {

// Family texts and traits are both tables with defaults: a family without a text of its own gets
// one built from its number, and a trait that was not set is false. The tests set an override,
// check that its neighbours are untouched and then confirm that a host reset removes it. Family
// and trait numbers outside their range raise an internal error.
class DevicetextTest : public HostTest {};

const DEV_FAMILY_ENUM l_family_7 = static_cast<DEV_FAMILY_ENUM>(7);
const DEV_FAMILY_ENUM l_family_58 = static_cast<DEV_FAMILY_ENUM>(58);

TEST_F(DevicetextTest, FamilyUserTexts) {
    EXPECT_STREQ("FAMILY_7", dstr_get_user_string(l_family_7));
    EXPECT_STREQ("FAMILY_58", dstr_get_user_string(l_family_58));
    hb_dstr_set_user_string(l_family_7, "Family Seven");
    EXPECT_STREQ("Family Seven", dstr_get_user_string(l_family_7));
    // Null takes the override away and brings the built text back; it is not stored as a text.
    hb_dstr_set_user_string(l_family_7, nullptr);
    EXPECT_STREQ("FAMILY_7", dstr_get_user_string(l_family_7));
    hb_dstr_set_user_string(l_family_58, "x");
    hb_host_reset_all();
    // Installed again after the full reset, because the error checks below need a handler that
    // throws.
    MSG_INTERNAL_ERROR::hb_set_handler(&MSG_INTERNAL_ERROR::hb_throwing_handler);
    EXPECT_STREQ("FAMILY_58", dstr_get_user_string(l_family_58));
    // Both limits are themselves invalid: the enum's INVALID and MAX values lie just outside the
    // usable range.
    EXPECT_INTERNAL_ERROR(dstr_get_user_string(DEV_FAMILY_INVALID),
                          "family > DEV_FAMILY_INVALID && family < DEV_FAMILY_MAX");
    EXPECT_INTERNAL_ERROR(dstr_get_user_string(DEV_FAMILY_MAX),
                          "family > DEV_FAMILY_INVALID && family < DEV_FAMILY_MAX");
}

TEST_F(DevicetextTest, FamilyTraits) {
    EXPECT_FALSE(DEV_FAMILY_MANAGER::test_trait_of(l_family_7, 75));
    DEV_FAMILY_MANAGER::hb_set_trait(l_family_7, 75, true);
    EXPECT_TRUE(DEV_FAMILY_MANAGER::test_trait_of(l_family_7, 75));
    // A trait belongs to one family and one number, so neither family 58 nor trait 74 changes.
    EXPECT_FALSE(DEV_FAMILY_MANAGER::test_trait_of(l_family_58, 75));
    EXPECT_FALSE(DEV_FAMILY_MANAGER::test_trait_of(l_family_7, 74));
    hb_host_reset_all();
    MSG_INTERNAL_ERROR::hb_set_handler(&MSG_INTERNAL_ERROR::hb_throwing_handler);
    EXPECT_FALSE(DEV_FAMILY_MANAGER::test_trait_of(l_family_7, 75));
    EXPECT_INTERNAL_ERROR(DEV_FAMILY_MANAGER::test_trait_of(DEV_FAMILY_INVALID, 75),
                          "family > DEV_FAMILY_INVALID && family < DEV_FAMILY_MAX");
    // The count is one past the last valid trait number.
    EXPECT_INTERNAL_ERROR(DEV_FAMILY_MANAGER::test_trait_of(l_family_7, DEV_FAMILY_TRAIT_COUNT),
                          "trait >= 0 && trait < DEV_FAMILY_TRAIT_COUNT");
}

} // namespace
