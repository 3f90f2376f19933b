/*
 * Writes container files, some of them damaged, and checks what the reader finds in them. xOpen
 * judges the file's start, then chunks are looked up by type and id, and records are copied out by
 * index. Lookups and reads report failure by returning false. A successful control list lookup
 * also moves the file to the list's data, so a read has to follow it directly.
 */
#include "engine/res_file.h"

#include "tests/engine/window_fixture.h"

namespace {

class ResFileTest : public ::testing::Test {
protected:
    TempGameFolder folder;
    xcResFile res;

    void writeContainer(const std::vector<uint8_t>& bytes) {
        folder.write("DRV3.RES", std::string(bytes.begin(), bytes.end()));
        res.xSetFileName("DRV3.RES");
    }
};

TEST_F(ResFileTest, OpenAnswersTheCodesOfAMissingShortOrForeignFile) {
    res.xSetFileName("NONE.RES");
    EXPECT_EQ(res.xOpen(), 20);
    // Four bytes are too few for the signature, and the eight below are enough but differ from it.
    // Both give 25, while a file that doesn't exist gives 20.
    writeContainer({'[', 'V', 'O', 'R'});
    EXPECT_EQ(res.xOpen(), 25);
    writeContainer({'[', 'V', 'O', 'R', 'N', '3', '0', ']'});
    EXPECT_EQ(res.xOpen(), 25);
    // A writer with nothing added still builds a file that opens.
    writeContainer(xcResWriter().xBuild());
    EXPECT_EQ(res.xOpen(), 0);
    xcChunkHeader h;
    EXPECT_FALSE(res.xFindChunk(1, 0, &h)) << "a container with no chunk finds nothing";
    EXPECT_EQ(xcResFile().szFileName, std::string("RESOURCE.RES"));
}

TEST_F(ResFileTest, RecordsAreReadWholeOnlyIntoABufferOfTheirSize) {
    xcResWriter w;
    std::vector<xcTemplateRec> first(3), second(2);
    first[2] = templateRec(44, 300, 200, 5, 6);
    // Record 1 is left zeroed in the first chunk and gets 55 in the second, so the id read back
    // tells which chunk was used.
    second[1] = templateRec(55, 1, 1);
    w.xAddTable(xk_CHUNK_DIALOGS, first);
    w.xAddTable(xk_CHUNK_DIALOGS, second); // same type and id: never found
    writeContainer(w.xBuild());
    ASSERT_EQ(res.xOpen(), 0);

    xcTemplateRec rec{};
    ASSERT_TRUE(res.xReadRecord(xk_CHUNK_DIALOGS, 0, 2, &rec, sizeof rec));
    EXPECT_EQ(rec.nListId, 44);
    EXPECT_EQ(rec.nY, 6);
    EXPECT_TRUE(res.xReadRecord(xk_CHUNK_DIALOGS, 0, 1, &rec, sizeof rec));
    EXPECT_EQ(rec.nListId, 0) << "the first chunk of a type and id wins";
    EXPECT_FALSE(res.xReadRecord(xk_CHUNK_DIALOGS, 0, 3, &rec, sizeof rec)) << "index equal to the count";
    EXPECT_FALSE(res.xReadRecord(xk_CHUNK_MAINSCREENS, 0, 1, &rec, sizeof rec)) << "no such chunk";
    // The record size lies between 16 and 40 bytes, and neither buffer is accepted: the size has
    // to match, not merely be large enough.
    uint8_t small[16];
    EXPECT_FALSE(res.xReadRecord(xk_CHUNK_DIALOGS, 0, 1, small, sizeof small))
        << "record larger than the buffer";
    uint8_t large[40];
    EXPECT_FALSE(res.xReadRecord(xk_CHUNK_DIALOGS, 0, 1, large, sizeof large))
        << "record smaller than the buffer";
}

TEST_F(ResFileTest, DamagedHeadersAreRefusedNotTrusted) {
    // A count and record size that claim more than the chunk's data, and index x size past 32 bits.
    xcResWriter w;
    std::vector<uint8_t> data(64);
    // Claims 1000 records of 32 bytes over 64 bytes of data. Record 1 fills bytes 32 to 63 and can
    // be read, while record 2 would start at 64.
    w.xAddChunk(4, 0, 1000, 32, data.data(), 64);
    w.xAddChunk(2, 0, 0xFFFFFFFFu, 64, data.data(), 64);
    std::vector<uint8_t> bytes = w.xBuild();
    // Then a header whose data length passes the end of the file, hiding a chunk after it.
    xcChunkHeader liar{5, 0, 1, 32, 0x7FFFFFF0u};
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&liar);
    // Appends the header as it lies in memory, with no data behind it. The two chunks before it
    // stay readable.
    bytes.insert(bytes.end(), p, p + sizeof liar);
    writeContainer(bytes);
    ASSERT_EQ(res.xOpen(), 0);

    uint8_t rec[32];
    EXPECT_TRUE(res.xReadRecord(4, 0, 1, rec, 32));
    EXPECT_FALSE(res.xReadRecord(4, 0, 2, rec, 32)) << "record 2 lies past the chunk's 64 bytes";
    uint8_t wide[64];
    EXPECT_TRUE(res.xReadRecord(2, 0, 0, wide, 64));
    EXPECT_FALSE(res.xReadRecord(2, 0, 0x04000000u, wide, 64)) << "2^26 x 64 wraps 32 bits to offset 0";
    xcChunkHeader h;
    // A chunk whose claimed data runs past the file's end is not found, even though its header is
    // complete.
    EXPECT_FALSE(res.xFindChunk(5, 0, &h));
}

TEST_F(ResFileTest, ControlListsAreFoundByIdFromOneUp) {
    xcResWriter w;
    xcControlListWriter list;
    ASSERT_TRUE(list.xAdd(xk_CTL_BITMAPBUTTON, buttonRec(1, 0, 0)));
    ASSERT_TRUE(list.xAdd(xk_CTL_PLACEHOLDER1, nullptr, 0));
    // A refused add leaves the list unchanged, so the count below is still 2.
    EXPECT_FALSE(list.xAdd(xk_CTL_HOLDAREA, buttonRec(2, 0, 0))) << "a record of another type's size";
    w.xAddControlList(12, list);
    writeContainer(w.xBuild());
    ASSERT_EQ(res.xOpen(), 0);
    xcControlListRef ref{};
    ASSERT_TRUE(res.xFindControlList(12, &ref));
    EXPECT_EQ(ref.dwCount, 2u);
    // A 4 byte type and a 128 byte record for the button, then just a type for the placeholder.
    EXPECT_EQ(ref.dwLength, 4u + 128u + 4u);
    uint32_t type = 0;
    // Reads from where xFindControlList left the file, so it has to come before the next lookup.
    EXPECT_EQ(res.file.xRead(&type, 4), 4u);
    EXPECT_EQ(type, xk_CTL_BITMAPBUTTON) << "positioned at the list's data";
    EXPECT_FALSE(res.xFindControlList(0, &ref));
    EXPECT_FALSE(res.xFindControlList(13, &ref));
}

} // namespace
