/*
 * Tests how draw calls are gathered into batches: when a new batch starts, how indices relate to
 * vertices, how clips nest, and how colours are packed. The tests only fill a list and inspect its
 * vertices, indices and batches, so nothing is drawn. Draw order matters throughout, since a draw
 * can join only the batch just before it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/DrawList.h"
#include "platform/render/Texture.h"

namespace {

const Rect kFullUv{0, 0, 1, 1};

// Two distinct textures; the draw list only compares their addresses.
struct Textures {
    std::unique_ptr<Texture> a = std::make_unique<Texture>("a", nullptr, "");
    std::unique_ptr<Texture> b = std::make_unique<Texture>("b", nullptr, "");
};

TEST(DrawList, ConsecutiveDrawsShareABatchUntilTextureOrClipChanges) {
    Textures t;
    DrawList list;
    const Rect px{0, 0, 10, 10};
    list.Quad(t.a.get(), px, kFullUv, Color::white());
    list.Quad(t.a.get(), px, kFullUv, Color::white());
    list.Quad(t.b.get(), px, kFullUv, Color::white());
    list.PushClip({0, 0, 5, 5});
    list.Quad(t.b.get(), px, kFullUv, Color::white());
    list.PopClip();
    list.Quad(t.b.get(), px, kFullUv, Color::white());

    // The two quads on the first texture merge into 12 indices, 6 for each. Removing the clip
    // starts a fourth batch instead of going back to the second, though their state is equal,
    // because that would change the draw order. Five quads make 10 triangles.
    const auto& batches = list.batches();
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[0].texture, t.a.get());
    EXPECT_EQ(batches[0].indexCount, 12);
    EXPECT_EQ(batches[1].texture, t.b.get());
    EXPECT_EQ(batches[1].clip, -1);
    EXPECT_EQ(batches[2].clip, 0);
    EXPECT_EQ(batches[3].clip, -1);
    EXPECT_EQ(list.triangleCount(), 10);
}

TEST(DrawList, IndicesOfAMergedBatchPointAtThatBatchsOwnVertices) {
    Textures t;
    DrawList list;
    list.Quad(t.a.get(), Rect{0, 0, 1, 1}, kFullUv, Color::white());
    list.Quad(t.b.get(), Rect{0, 0, 1, 1}, kFullUv, Color::white());
    const Vertex tri[3] = {
        {{5, 5}, Color::white(), {0, 0}}, {{6, 5}, Color::white(), {1, 0}}, {{5, 6}, Color::white(), {0, 1}}};
    list.Triangles(t.b.get(), tri, 3);
    const int idx[3] = {2, 1, 0};
    list.Triangles(t.b.get(), tri, 3, idx, 3);

    const auto& b = list.batches()[1];
    // The quad gives 6 indices, the plain triangle 3 and the indexed one 3.
    ASSERT_EQ(b.indexCount, 12);
    // The rasteriser hands the batch's vertices from firstVertex on; every index must land there.
    const int vertexCount = static_cast<int>(list.vertices().size()) - b.firstVertex;
    for (int i = 0; i < b.indexCount; ++i) {
        // Indices count from the batch's firstVertex, not from the start of the list. This batch
        // is the last one, so its vertices run to the end of the list.
        const int k = list.indices()[static_cast<size_t>(b.firstIndex + i)];
        EXPECT_GE(k, 0);
        EXPECT_LT(k, vertexCount);
    }
    // The reversed triangle's first index refers to its own third vertex.
    const int first = list.indices()[static_cast<size_t>(b.firstIndex + 9)];
    // Entry 9 follows the quad's 6 and the plain triangle's 3. It was given as index 2, so it must
    // lead to the corner at (5, 6).
    EXPECT_EQ(list.vertices()[static_cast<size_t>(b.firstVertex + first)].x, 5.0f);
    EXPECT_EQ(list.vertices()[static_cast<size_t>(b.firstVertex + first)].y, 6.0f);
}

TEST(DrawList, NestedClipsIntersectAndClearsStartTheirOwnBatch) {
    DrawList list;
    list.PushClip({10, 10, 100, 100});
    list.PushClip({50, 0, 100, 30});
    ASSERT_NE(list.currentClip(), nullptr);
    // The first clip spans 10 to 110 both ways, the second 50 to 150 across and 0 to 30 down. They
    // share 50 to 110 and 10 to 30, hence a size of 60 by 20.
    EXPECT_EQ(*list.currentClip(), (Rect{50, 10, 60, 20}));
    list.PopClip();
    EXPECT_EQ(*list.currentClip(), (Rect{10, 10, 100, 100}));
    list.PopClip();
    EXPECT_EQ(list.currentClip(), nullptr);
    list.PopClip();  // one pop too many is ignored

    list.Quad(nullptr, Rect{0, 0, 1, 1}, kFullUv, Color::white());
    list.Clear(Color::black());
    list.Quad(nullptr, Rect{0, 0, 1, 1}, kFullUv, Color::white());
    // Both quads have the same state and would merge, but the clear between them must keep its
    // place in the order.
    ASSERT_EQ(list.batches().size(), 3u);
    EXPECT_TRUE(list.batches()[1].clear);
    EXPECT_FALSE(list.batches()[2].clear);
}

TEST(DrawList, ColoursArePackedClampedAndRounded) {
    DrawList::PackedVertex p{};
    DrawList::Pack({1.5f, -0.2f, 0.5f, 1.0f}, p);
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.g, 0);
    // 0.5 times 255 is 127.5, which rounds up to 128; cutting off the fraction would give 127.
    EXPECT_EQ(p.b, 128);
    EXPECT_EQ(p.a, 255);
}

TEST(DrawList, ResetKeepsCapacitySoFramesDoNotReallocate) {
    DrawList list;
    for (int i = 0; i < 5000; ++i) list.Quad(nullptr, Rect{0, 0, 1, 1}, kFullUv, Color::white());
    const auto* before = list.vertices().data();
    list.Reset();
    EXPECT_TRUE(list.batches().empty());
    for (int i = 0; i < 5000; ++i) list.Quad(nullptr, Rect{0, 0, 1, 1}, kFullUv, Color::white());
    // An unchanged address after the same number of quads shows that Reset emptied the list but
    // kept its storage.
    EXPECT_EQ(list.vertices().data(), before);
}

}  // namespace
