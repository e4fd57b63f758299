// Mesh buffers the program writes itself (a vertex layout of its own, 16 or 32-bit indices)
// and places in the scene with mesh buffer objects: what a context records of them, their
// order, and their leaving the scene.
#include "Tests/Platform/Vision/VisionFixture.h"

#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Scene/VisMeshBufferObject.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisVideo.h"

#include <cstring>

namespace
{
class CMeshBufferObjectTest : public CVisionTest
{
protected:
    // 16 bytes a vertex: the position at 0, the colour at 12.
    static VisMBVertexDescriptor_t LineLayout()
    {
        VisMBVertexDescriptor_t layout;
        layout.m_uStreamMask = VERTEX_STREAM_POSITION | VERTEX_STREAM_COLOR;
        layout.m_iStride = 16;
        layout.m_iPosOfs = 0;
        layout.m_iColorOfs = 12;
        return layout;
    }

    static void WriteVertex(uint8_t* pBytes, int iIndex, float fX, float fY, float fZ, uint32_t uColor)
    {
        const float af[3] = {fX, fY, fZ};
        std::memcpy(pBytes + 16 * iIndex, af, 12);
        std::memcpy(pBytes + 16 * iIndex + 12, &uColor, 4);
    }

    // A two-vertex line buffer from (1, 2, 3) to (4, 5, 6).
    static VisMeshBuffer_cl* MakeLine(uint32_t uColor)
    {
        VisMeshBuffer_cl* pBuffer = new VisMeshBuffer_cl;
        pBuffer->SetPrimitiveType(VIS_PRIMITIVE_INDEXED_LINE_LIST);
        EXPECT_TRUE(pBuffer->AllocateVertices(LineLayout(), 2, 0, true));
        uint8_t* pBytes = static_cast<uint8_t*>(pBuffer->LockVertices(1, 0, -1));
        EXPECT_NE(pBytes, nullptr);
        if (pBytes)
        {
            WriteVertex(pBytes, 0, 1.0f, 2.0f, 3.0f, uColor);
            WriteVertex(pBytes, 1, 4.0f, 5.0f, 6.0f, uColor);
            pBuffer->UnLockVertices();
        }
        EXPECT_TRUE(pBuffer->AllocateIndexList(2, 0, 16, true));
        uint16_t* pIndices = static_cast<uint16_t*>(pBuffer->LockIndices(1, 0, -1));
        EXPECT_NE(pIndices, nullptr);
        if (pIndices)
        {
            pIndices[0] = 1;
            pIndices[1] = 0;
            pBuffer->UnLockIndices();
        }
        return pBuffer;
    }

    // A line strip of iVertices vertices along x, coloured uColor, indexed in order.
    static VisMeshBuffer_cl* MakeStrip(int iVertices, uint32_t uColor)
    {
        VisMeshBuffer_cl* pBuffer = new VisMeshBuffer_cl;
        pBuffer->SetPrimitiveType(VIS_PRIMITIVE_INDEXED_LINE_LIST);
        EXPECT_TRUE(pBuffer->AllocateVertices(LineLayout(), iVertices, 0, true));
        if (uint8_t* pBytes = static_cast<uint8_t*>(pBuffer->LockVertices(1, 0, -1)))
        {
            for (int i = 0; i < iVertices; ++i)
                WriteVertex(pBytes, i, static_cast<float>(i), 0.0f, 0.0f, uColor);
            pBuffer->UnLockVertices();
        }
        EXPECT_TRUE(pBuffer->AllocateIndexList(iVertices, 0, 16, true));
        if (uint16_t* pIndices = static_cast<uint16_t*>(pBuffer->LockIndices(1, 0, -1)))
        {
            for (int i = 0; i < iVertices; ++i)
                pIndices[i] = static_cast<uint16_t>(i);
            pBuffer->UnLockIndices();
        }
        return pBuffer;
    }

    static VisFrameRecord_t RenderMain()
    {
        VisRenderContext_cl::GetMainRenderContext()->RenderScene();
        return VisionTestAccess::GetOpenFrame();
    }
};
} // namespace

TEST_F(CMeshBufferObjectTest, WrittenVerticesAndIndicesAreTakenAtTheUnlock)
{
    VSmartPtr<VisMeshBuffer_cl> spBuffer = MakeLine(0xff112233u);
    ASSERT_EQ(spBuffer->GetVertexCount(), 2);
    const auto& spVertices = spBuffer->GetVertexBuffer();
    ASSERT_TRUE(spVertices);
    EXPECT_EQ((*spVertices)[1].m_afPosition[0], 4.0f);
    EXPECT_EQ((*spVertices)[1].m_afPosition[2], 6.0f);
    EXPECT_EQ((*spVertices)[0].m_uColor, 0xff112233u);
    ASSERT_TRUE(spBuffer->GetIndexBuffer());
    EXPECT_EQ(*spBuffer->GetIndexBuffer(), (std::vector<uint32_t>{1, 0}));

    // A 32-bit list takes values beyond 16 bits.
    ASSERT_TRUE(spBuffer->AllocateIndexList(1, 0, 32, true));
    uint32_t* pIndex = static_cast<uint32_t*>(spBuffer->LockIndices(1, 0, -1));
    ASSERT_NE(pIndex, nullptr);
    *pIndex = 70000u;
    spBuffer->UnLockIndices();
    EXPECT_EQ(*spBuffer->GetIndexBuffer(), (std::vector<uint32_t>{70000u}));
}

// Vertices written through the bytes again and again are taken in when they are next read:
// by the vertex buffer, or by a lock of the vertices themselves. A holder of the vertices read
// before keeps them as they were.
TEST_F(CMeshBufferObjectTest, RewrittenVerticesAreTakenInWhenNextRead)
{
    VSmartPtr<VisMeshBuffer_cl> spBuffer = MakeLine(0xff112233u);
    const std::shared_ptr<const std::vector<VisModelVertex_t>> spBefore = spBuffer->GetVertexBuffer();
    for (float fX : {7.0f, 8.0f})
    {
        uint8_t* pBytes = static_cast<uint8_t*>(spBuffer->LockVertices(1, 0, -1));
        ASSERT_NE(pBytes, nullptr) << "unlocked again";
        WriteVertex(pBytes, 1, fX, 5.0f, 6.0f, 0xff445566u);
        spBuffer->UnLockVertices();
    }
    EXPECT_EQ((*spBefore)[1].m_afPosition[0], 4.0f) << "the holder keeps what it read";
    VisModelVertex_t* pVertices = spBuffer->LockVertices();
    ASSERT_NE(pVertices, nullptr);
    EXPECT_EQ(pVertices[1].m_afPosition[0], 8.0f);
    EXPECT_EQ(pVertices[1].m_uColor, 0xff445566u);
    spBuffer->UnlockVertices();
    EXPECT_EQ((*spBuffer->GetVertexBuffer())[1].m_afPosition[0], 8.0f);
}

// Indices written in part are taken in at the unlock, the others kept: into the same list
// while nothing else holds it, into a list of the buffer's own once a holder of the old one or
// an index list given from outside must keep what it holds.
TEST_F(CMeshBufferObjectTest, RewrittenIndicesAreTakenInPlaceUnlessHeldElsewhere)
{
    VSmartPtr<VisMeshBuffer_cl> spBuffer = new VisMeshBuffer_cl;
    ASSERT_TRUE(spBuffer->AllocateIndexList(6, 0, 16, true));
    auto Write = [&](int iFirst, std::initializer_list<uint16_t> values) {
        uint16_t* pIndices = static_cast<uint16_t*>(spBuffer->LockIndices(1, iFirst, static_cast<int>(values.size())));
        ASSERT_NE(pIndices, nullptr);
        for (uint16_t u : values)
            *pIndices++ = u;
        spBuffer->UnLockIndices();
    };
    Write(0, {1, 2, 3, 4, 5, 6});
    const std::vector<uint32_t>* pList = spBuffer->GetIndexBuffer().get();
    Write(2, {30, 40});
    EXPECT_EQ(spBuffer->GetIndexBuffer().get(), pList) << "no new list while nothing else holds it";
    EXPECT_EQ(*spBuffer->GetIndexBuffer(), (std::vector<uint32_t>{1, 2, 30, 40, 5, 6}));

    const std::shared_ptr<const std::vector<uint32_t>> spHeld = spBuffer->GetIndexBuffer();
    Write(5, {60});
    EXPECT_EQ(*spHeld, (std::vector<uint32_t>{1, 2, 30, 40, 5, 6})) << "the holder keeps what it read";
    EXPECT_EQ(*spBuffer->GetIndexBuffer(), (std::vector<uint32_t>{1, 2, 30, 40, 5, 60}));

    // A list given from outside is left as it is; the next unlock takes every written index.
    const auto spGiven = std::make_shared<const std::vector<uint32_t>>(std::vector<uint32_t>{9, 9, 9, 9, 9, 9});
    spBuffer->SetIndexBuffer(spGiven, 6);
    Write(0, {10});
    EXPECT_EQ(*spGiven, (std::vector<uint32_t>{9, 9, 9, 9, 9, 9}));
    EXPECT_EQ(*spBuffer->GetIndexBuffer(), (std::vector<uint32_t>{10, 2, 30, 40, 5, 60}));

    // Allocated again, the list reads as made (zeroed) until written; sixteen at once.
    ASSERT_TRUE(spBuffer->AllocateIndexList(16, 0, 16, true));
    EXPECT_EQ(*spBuffer->GetIndexBuffer(), std::vector<uint32_t>(16, 0u));
    std::vector<uint32_t> sixteen;
    uint16_t* pSixteen = static_cast<uint16_t*>(spBuffer->LockIndices(1, 0, 16));
    ASSERT_NE(pSixteen, nullptr);
    for (uint16_t u = 0; u < 16; ++u)
    {
        pSixteen[u] = static_cast<uint16_t>(60000 + u);
        sixteen.push_back(60000u + u);
    }
    spBuffer->UnLockIndices();
    EXPECT_EQ(*spBuffer->GetIndexBuffer(), sixteen);

    // A count given beyond the written indices: those beyond read 0, as do the allocated ones
    // not written yet.
    ASSERT_TRUE(spBuffer->AllocateIndexList(2, 0, 16, true));
    spBuffer->SetIndexBuffer(std::make_shared<const std::vector<uint32_t>>(8, 9u), 8);
    Write(0, {7});
    EXPECT_EQ(*spBuffer->GetIndexBuffer(), (std::vector<uint32_t>{7, 0, 0, 0, 0, 0, 0, 0}));

    // 32-bit indices likewise.
    ASSERT_TRUE(spBuffer->AllocateIndexList(3, 0, 32, true));
    EXPECT_EQ(*spBuffer->GetIndexBuffer(), std::vector<uint32_t>(3, 0u));
    uint32_t* pWide = static_cast<uint32_t*>(spBuffer->LockIndices(1, 1, 2));
    ASSERT_NE(pWide, nullptr);
    pWide[0] = 70000u;
    pWide[1] = 80000u;
    spBuffer->UnLockIndices();
    EXPECT_EQ(*spBuffer->GetIndexBuffer(), (std::vector<uint32_t>{0, 70000u, 80000u}));
}

// A buffer holds no vertices until it is given or allocated some; allocated vertices read as
// made (white) until bytes are written, also after bytes written before the allocation.
TEST_F(CMeshBufferObjectTest, AllocatedVerticesReadAsMadeUntilWritten)
{
    VSmartPtr<VisMeshBuffer_cl> spBuffer = new VisMeshBuffer_cl;
    EXPECT_EQ(spBuffer->GetVertexBuffer(), nullptr);
    ASSERT_TRUE(spBuffer->AllocateVertices(LineLayout(), 2));
    ASSERT_TRUE(spBuffer->GetVertexBuffer());
    EXPECT_EQ((*spBuffer->GetVertexBuffer())[1].m_uColor, 0xFFFFFFFFu);

    uint8_t* pBytes = static_cast<uint8_t*>(spBuffer->LockVertices(1, 0, -1));
    ASSERT_NE(pBytes, nullptr);
    WriteVertex(pBytes, 1, 4.0f, 5.0f, 6.0f, 0xff112233u);
    spBuffer->UnLockVertices();
    ASSERT_TRUE(spBuffer->AllocateVertices(LineLayout(), 3));
    const auto& spVertices = spBuffer->GetVertexBuffer();
    ASSERT_TRUE(spVertices);
    ASSERT_EQ(spVertices->size(), 3u);
    EXPECT_EQ((*spVertices)[1].m_uColor, 0xFFFFFFFFu);
    EXPECT_EQ((*spVertices)[1].m_afPosition[0], 0.0f);
}

TEST_F(CMeshBufferObjectTest, LayoutsCountsAndLocksThatDoNotFitAreRefused)
{
    VSmartPtr<VisMeshBuffer_cl> spBuffer = new VisMeshBuffer_cl;
    VisMBVertexDescriptor_t tooSmall = LineLayout();
    tooSmall.m_iStride = 12; // no room for the colour at 12
    EXPECT_FALSE(spBuffer->AllocateVertices(tooSmall, 2));
    EXPECT_FALSE(spBuffer->AllocateVertices(LineLayout(), -1));
    EXPECT_FALSE(spBuffer->AllocateVertices(LineLayout(), VisMeshBuffer_cl::MAX_WRITTEN_VERTICES + 1));
    EXPECT_EQ(spBuffer->LockVertices(1, 0, -1), nullptr); // nothing allocated
    EXPECT_FALSE(spBuffer->AllocateIndexList(4, 0, 8));

    ASSERT_TRUE(spBuffer->AllocateVertices(LineLayout(), 4));
    EXPECT_EQ(spBuffer->LockVertices(1, 3, 2), nullptr); // past the end
    ASSERT_NE(spBuffer->LockVertices(1, 1, 3), nullptr);
    EXPECT_EQ(spBuffer->LockVertices(1, 0, -1), nullptr); // locked already
    spBuffer->UnLockVertices();
    EXPECT_TRUE(VisionTestAccess::HasReportContaining("cannot be locked"));
}

TEST_F(CMeshBufferObjectTest, ContextsRecordTheObjectsInTheSceneByOrderUntilTheyAreDisposed)
{
    VSmartPtr<VisMeshBufferObject_cl> spLate = new VisMeshBufferObject_cl(MakeLine(0xffff0000u));
    spLate->SetOrder(0x20000, 0);
    spLate->SetPosition(10.0f, 20.0f, 30.0f);
    VSmartPtr<VisMeshBufferObject_cl> spEarly = new VisMeshBufferObject_cl(MakeLine(0xff00ff00u));
    spEarly->SetOrder(5, 0);

    VisFrameRecord_t frame = RenderMain();
    ASSERT_EQ(frame.m_Contexts.size(), 1u);
    EXPECT_EQ(frame.m_Contexts[0].m_iMeshObjectCount, 2);
    std::vector<VisRecordedMeshObject_t> objects = frame.GetMeshObjects(frame.m_Contexts[0].m_sName);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].m_pObject, spEarly.GetPtr());
    EXPECT_EQ(objects[1].m_pObject, spLate.GetPtr());
    EXPECT_EQ(objects[1].m_iOrder, 0x20000);
    EXPECT_EQ(objects[1].m_vPosition, VisVector_cl(10.0f, 20.0f, 30.0f));
    EXPECT_EQ(objects[1].m_iPrimitiveType, VIS_PRIMITIVE_INDEXED_LINE_LIST);
    EXPECT_EQ(objects[1].m_Positions, (std::vector<VisVector_cl>{{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}}));
    EXPECT_EQ(objects[1].m_Colours, (std::vector<uint32_t>{0xffff0000u, 0xffff0000u}));
    EXPECT_EQ(objects[1].m_Indices, (std::vector<uint32_t>{1, 0}));

    spLate->DisposeObject();
    VisionTestAccess::ClearFrameRecord();
    frame = RenderMain();
    objects = frame.GetMeshObjects(frame.m_Contexts[0].m_sName);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].m_pObject, spEarly.GetPtr());

    spEarly = nullptr; // the last reference takes it out of the scene too
    EXPECT_EQ(VisMeshBufferObject_cl::GetObjectCount(), 0);
}

// The mesh objects' records keep their room from one frame to the next: once the history is
// full, frames of meshes as many and no bigger than those of the frames it let go of are written
// into their room (the record holds as many bytes as it did), and each holds its own vertices only.
TEST_F(CMeshBufferObjectTest, FramesOfNoBiggerMeshesAreWrittenIntoTheRoomOfEarlierOnes)
{
    VisionTestAccess::SetFrameHistoryCapacity(2);
    const auto Present = [] {
        VisRenderContext_cl::GetMainRenderContext()->RenderScene();
        Vision::Video.UpdateScreen();
    };
    // Every buffer here is named and textured, so that a record written over keeps a name.
    VSmartPtr<VTextureObject> spTexture =
        new VTextureObject("Textures/Strip.dds", VTEXTURE_KIND_EMPTY, 4, 4, VTEXTURE_FORMAT_L8, 1, 0);
    VSmartPtr<VisMeshBuffer_cl> spStrip = MakeStrip(64, 0xff0000ffu);
    spStrip->SetFilename("Meshes/Strip.mesh");
    spStrip->SetBaseTexture(spTexture);
    VSmartPtr<VisMeshBuffer_cl> spLine = MakeLine(0xffff0000u);
    spLine->SetFilename("Meshes/Line.mesh");
    spLine->SetBaseTexture(spTexture);
    VSmartPtr<VisMeshBufferObject_cl> spBig = new VisMeshBufferObject_cl(spStrip);
    for (int i = 0; i < 4; ++i)
        Present();
    ASSERT_EQ(VisionTestAccess::GetLastFrame().m_MeshObjects.size(), 1u);
    EXPECT_EQ(VisionTestAccess::GetLastFrame().m_MeshObjects[0].m_sTexture, "Textures/Strip.dds");
    const size_t uBytes = VisFrameRecord::GetMemoryBytes();

    spBig->DisposeObject();
    spBig = nullptr;
    VSmartPtr<VisMeshBufferObject_cl> spSmall = new VisMeshBufferObject_cl(spLine);
    spSmall->SetOrder(3, 0);
    for (int i = 0; i < 4; ++i)
        Present();
    EXPECT_EQ(VisFrameRecord::GetMemoryBytes(), uBytes) << "the small frames are in the big ones' room";
    const VisFrameRecord_t last = VisionTestAccess::GetLastFrame();
    ASSERT_EQ(last.m_Contexts.size(), 1u);
    const std::vector<VisRecordedMeshObject_t> objects = last.GetMeshObjects(last.m_Contexts[0].m_sName);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].m_pObject, spSmall.GetPtr());
    EXPECT_EQ(objects[0].m_iContext, 0);
    EXPECT_EQ(objects[0].m_iOrder, 3);
    EXPECT_EQ(objects[0].m_iPrimitiveType, VIS_PRIMITIVE_INDEXED_LINE_LIST);
    EXPECT_EQ(objects[0].m_Positions, (std::vector<VisVector_cl>{{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}}));
    EXPECT_EQ(objects[0].m_Colours, (std::vector<uint32_t>{0xffff0000u, 0xffff0000u}));
    EXPECT_EQ(objects[0].m_Indices, (std::vector<uint32_t>{1, 0}));
    EXPECT_EQ(objects[0].m_sMesh, "Meshes/Line.mesh");

    // An object without a buffer written over a record of a named, textured one keeps nothing
    // of it; an object switched off for every context is not recorded.
    spBig = new VisMeshBufferObject_cl(spStrip);
    spBig->SetOrder(4, 0);
    Present();
    spBig->DisposeObject();
    spBig = nullptr;
    VSmartPtr<VisMeshBufferObject_cl> spOff = new VisMeshBufferObject_cl(MakeLine(0xff00ff00u));
    spOff->SetVisibleBitmask(0);
    VSmartPtr<VisMeshBufferObject_cl> spEmpty = new VisMeshBufferObject_cl(nullptr);
    spEmpty->SetOrder(1, 0);
    Present();
    const VisFrameRecord_t next = VisionTestAccess::GetLastFrame();
    const std::vector<VisRecordedMeshObject_t> nextObjects = next.GetMeshObjects(next.m_Contexts[0].m_sName);
    ASSERT_EQ(nextObjects.size(), 2u);
    EXPECT_EQ(nextObjects[0].m_pObject, spEmpty.GetPtr()) << "by order";
    EXPECT_TRUE(nextObjects[0].m_sMesh.empty());
    EXPECT_TRUE(nextObjects[0].m_sTexture.empty());
    EXPECT_EQ(nextObjects[0].m_iPrimitiveType, 0);
    EXPECT_TRUE(nextObjects[0].m_Positions.empty());
    EXPECT_TRUE(nextObjects[0].m_Colours.empty());
    EXPECT_TRUE(nextObjects[0].m_Indices.empty());
    EXPECT_EQ(nextObjects[1].m_pObject, spSmall.GetPtr());
    EXPECT_EQ(nextObjects[1].m_Indices, (std::vector<uint32_t>{1, 0}));
}
