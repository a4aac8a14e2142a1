// The kind table: each row points at its own kind's list, and a kind is refused exactly when nothing can write it.
#include "jww/entity_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace hatsol::jww {
namespace {

const std::string kFixture = std::string(HATSOL_SOURCE_DIR) + "/tests/fixtures/jww_every_kind.txt";

// A wrong count field would make the confirmation check count or refuse the wrong entities.
TEST(EntityKinds, EachRowCountsItsOwnKind) {
    TJGdata jg;
    jg.OpenTempFile(kFixture);
    for (const EntityKind& kind : kEntityKinds) {
        SCOPED_TRACE(kind.yn);
        const auto selected =
            std::count_if(jg.EntNo.begin(), jg.EntNo.end(), [&](const TJwwEntNo& e) { return e.yn == kind.yn; });
        ASSERT_GT(selected, 0) << "the fixture holds every kind";
        EXPECT_EQ(jg.*kind.count, selected);
    }
}

TEST(EntityKinds, RefusedExactlyWhenNoCommandWritesTheKind) {
    for (const EntityKind& kind : kEntityKinds) {
        SCOPED_TRACE(kind.yn);
        EXPECT_EQ(kind.fate == KindFate::Refused, kind.writeBack == nullptr);
    }
}

// Codes outside the table name no kind. (That each code inside finds its own row, the header asserts.)
static_assert(FindEntityKind(0) == nullptr);
static_assert(FindEntityKind(16) == nullptr);
static_assert(FindEntityKind(-1) == nullptr);

}  // namespace
}  // namespace hatsol::jww
