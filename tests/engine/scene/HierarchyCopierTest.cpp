/*
 * Checks what Instantiate carries over when it copies an object tree: names, layers, active flags,
 * local transforms and the fields a component describes. References to objects inside the tree
 * must move to the copies, while references to objects outside must stay as they are. A second
 * test checks where a copy lands when it is given a parent.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/scene/HierarchyCopier.h"
#include "tests/support/HookProbe.h"
#include "tests/support/SceneHarness.h"

namespace {

using Testing::HookProbe;

TEST(InstantiateTest, CopiesTheHierarchyRemappingInternalReferencesAndKeepingExternalOnes) {
    Testing::SceneHarness harness;
    auto* outside = harness.Create("Outside");
    auto* root = harness.Create("Block");
    auto* part = harness.Create("Part", root->transform());
    auto* hidden = harness.Create("Hidden", root->transform());
    hidden->SetActive(false);
    hidden->layer(8);
    part->transform()->localPosition({1, 2, 3});
    part->transform()->localEulerAngles({0, 45, 0});

    // The two probes cover both sorts of reference: the one on the root points at its own child,
    // and the one on the child points outside the tree.
    auto* inner = root->AddComponent<HookProbe>();
    inner->label = "inner";
    inner->target = part;
    // Differs from the 0 expected on the copy, so a value carried over by mistake would show.
    inner->undescribed = 42;
    auto* outer = part->AddComponent<HookProbe>();
    outer->label = "outer";
    outer->target = outside;

    auto* copy = Engine::Object::Instantiate(*root);
    ASSERT_NE(copy, root);
    EXPECT_EQ(copy->name(), "Block");
    auto* copiedPart = copy->transform()->Find("Part");
    // Find also reaches inactive children, so the copied flag can be checked.
    auto* copiedHidden = copy->transform()->Find("Hidden");
    ASSERT_NE(copiedPart, nullptr);
    ASSERT_NE(copiedHidden, nullptr);
    EXPECT_FALSE(copiedHidden->gameObject()->activeSelf());
    EXPECT_EQ(copiedHidden->gameObject()->layer(), 8);
    EXPECT_NEAR(copiedPart->localPosition().z, 3.0f, 1e-5f);
    EXPECT_NEAR(copiedPart->localEulerAngles().y, 45.0f, 1e-3f);

    auto* copiedInner = copy->GetComponent<HookProbe>();
    auto* copiedOuter = copiedPart->gameObject()->GetComponent<HookProbe>();
    EXPECT_EQ(copiedInner->label, "inner");
    EXPECT_EQ(copiedInner->target.Get(), copiedPart->gameObject()) << "internal reference lands on the copy";
    EXPECT_EQ(copiedOuter->target.Get(), outside) << "external reference is kept";
    EXPECT_EQ(copiedInner->undescribed, 0) << "undescribed fields are not copied";
}

TEST(InstantiateTest, PlacesTheCopyUnderTheGivenParentWithTheTemplatesLocalValues) {
    Testing::SceneHarness harness;
    auto* holder = harness.Create("Holder");
    // A local z of 5 under a parent at 100 gives a world z of 105. Had the copy kept the
    // template's world position instead, it would be at 5.
    holder->transform()->position({0, 0, 100});
    auto* templateRoot = harness.Create("Piece");
    templateRoot->transform()->localPosition({0, 0, 5});
    auto* copy = Engine::Object::Instantiate(*templateRoot, holder->transform());
    EXPECT_EQ(copy->transform()->parent(), holder->transform());
    EXPECT_NEAR(copy->transform()->position().z, 105.0f, 1e-4f);
}

}  // namespace
