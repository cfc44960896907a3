// The drawing order of widgets is kept between frames: it must follow every change that
// moves a widget in it.
#include <gtest/gtest.h>

#include "core/World.h"
#include "ui/Widgets.h"

namespace draug::test {
namespace {

std::string Order(const World& w) {
    std::string out;
    for (Widget* x : WidgetsInDrawOrder(w)) out += x->GetEntity().Name();
    return out;
}

TEST(WidgetOrder, FollowsWidgetsComingGoingReorderedAndMoved) {
    World w;
    auto* a = w.CreateEntity("A");
    a->AddComponent<Label>();
    auto* b = w.CreateEntity("B", a);  // deeper: over A at the same order
    b->AddComponent<Label>();
    auto* c = w.CreateEntity("C");
    c->AddComponent<Label>()->order = 1;
    auto* d = w.CreateEntity("D");
    d->AddComponent<Label>();
    EXPECT_EQ(Order(w), "ADBC");

    c->GetComponent<Label>()->order = -1;
    EXPECT_EQ(Order(w), "CADB") << "a new order re-sorts";
    b->SetActive(false);
    EXPECT_EQ(Order(w), "CAD");
    b->SetActive(true);
    EXPECT_EQ(Order(w), "CADB");
    a->SetParent(d);  // depth 1 now, B depth 2
    EXPECT_EQ(Order(w), "CDAB");
    d->Destroy();
    EXPECT_EQ(Order(w), "C") << "being destroyed: no longer drawn, even before the frame ends";
    auto* f = w.CreateEntity("F");
    f->AddComponent<Label>();
    EXPECT_EQ(Order(w), "CF");
    f->Destroy();
    EXPECT_EQ(Order(w), "C") << "a second one destroyed in the same frame goes too";
    w.Frame(0.02f);
    EXPECT_EQ(Order(w), "C");
    auto* e = w.CreateEntity("E");
    e->AddComponent<Panel>();
    EXPECT_EQ(Order(w), "CE");
}

}  // namespace
}  // namespace draug::test
