// The IFF container: what the reader makes of well-formed and broken chunk
// trees, and the bytes and refusals of the writer.
#include <gtest/gtest.h>

#include <string>

#include "files/iff.h"
#include "files/iffr.h"
#include "files/iffw.h"
#include "tests/unit/files/files_fixture.h"

namespace kalido::files_test {
namespace {

// The first character comes out of the lowest byte, so the "F" of FORM sits in bits 0 to 7 and the
// "M" in bits 24 to 31.
std::string IdText(IffId id) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += char(uint32_t(id) >> (8 * i));
    return s;
}

// A client that writes down what it is handed: each form with its chunks
// and their lengths, each PROP; LISTs and CATs are entered.
struct Tracer : IffHandlers {
    std::string trace;
    int32_t formResult = ieOk;  // what onForm answers after reading its form
};

// The cast holds only when the context's handlers are a Tracer, so the callbacks below must be run
// through a read that was given one.
Tracer* TracerOf(IffContext* ctx) { return static_cast<Tracer*>(ctx->handlers); }

// The bracket is opened in the trace even if OpenRGroup fails, and closed on every path. A damaged
// form therefore still shows as "FORM TEST[]", and a chunk is listed only once its header was
// accepted.
int32_t TraceForm(IffContext* parent) {
    Tracer* t = TracerOf(parent);
    IffContext form;
    int32_t r = OpenRGroup(parent, &form);
    t->trace += "FORM " + IdText(parent->formType) + "[";
    while (r == ieOk) {
        // Ids and result codes share one int32_t: a negative value is a code, the ordinary
        // ieEndOfGroup among them. An id whose fourth character has its top bit set, as in
        // "ABC\xC1", would look like a code.
        const int32_t id = GetFChunkHdr(&form);
        if (id < 0) {
            r = id;
            break;
        }
        t->trace += IdText(id) + "(" + std::to_string(form.chunkSize) + ")";
        // At most one byte is taken, so the next header call has to step over the unread remainder
        // and the pad. An empty chunk has no byte to give and is not read.
        if (form.chunkSize > 0) {
            uint8_t first = 0;
            r = IFFReadBytes(&form, &first, 1);  // the rest is skipped
        }
    }
    t->trace += "]";
    CloseRGroup(&form);
    // Reaching the end of the group is the good outcome, and just then the test's formResult is
    // answered; damage met on the way goes up unchanged.
    return r == ieEndOfGroup ? t->formResult : r;
}

// Opens no group, so the chunks of the PROP are left for the reader to pass over.
int32_t TraceProp(IffContext* ctx) {
    TracerOf(ctx)->trace += "PROP " + IdText(ctx->formType) + " ";
    return ieOk;
}

// Passes the same handlers on, so groups inside the list reach this Tracer too. The closing
// bracket is written whatever the result, which is why a list refused at its first chunk traces as
// "LIST()".
int32_t TraceList(IffContext* ctx) {
    TracerOf(ctx)->trace += "LIST(";
    const int32_t r = ReadIList(ctx, ctx->handlers);
    TracerOf(ctx)->trace += ")";
    return r;
}

int32_t TraceCat(IffContext* ctx) {
    TracerOf(ctx)->trace += "CAT(";
    const int32_t r = ReadICat(ctx);
    TracerOf(ctx)->trace += ")";
    return r;
}

class IffRead : public FilesTest {
protected:
    // Sets all four callbacks on each call, replacing what the test put there, but leaves
    // formResult alone. A test that needs other callbacks has to call ReadIFF itself.
    int32_t Read(const Bytes& bytes, Tracer& t) {
        Put("t.iff", bytes);
        t.onForm = TraceForm;
        t.onProp = TraceProp;
        t.onList = TraceList;
        t.onCat = TraceCat;
        const int16_t h = Open("t.iff");
        const int32_t r = ReadIFF(h, &t);
        CLOSEDOS(h);
        return r;
    }
};

TEST_F(IffRead, OutcomesOfWholeFiles) {
    const Bytes form = Group("FORM", "TEST", Chunk("ABCD", {1, 2, 3}));
    Bytes prop_after_form = form;
    Append(prop_after_form, Group("PROP", "TEST", {}));
    // Up to here the variable held just the form and the PROP behind it; now they become the
    // contents of one LIST.
    prop_after_form = Group("LIST", "TEST", prop_after_form);
    Bytes prop_first;
    Append(prop_first, Group("PROP", "TEST", Chunk("ABCD", {9})));
    Append(prop_first, form);
    Bytes two_forms = form;
    Append(two_forms, Group("FORM", "MORE", {}));
    // Code and trace are checked together because the same code can come from different depths: a
    // form longer than the file is refused before its handler runs, a chunk longer than its form
    // after the form was entered. A third argument to Chunk replaces the true length, such as 40
    // for four bytes, or 0xFFFFFFF0, which is -16 when signed.
    const struct {
        const char* what;
        Bytes bytes;
        int32_t result;
        const char* trace;
    } cases[] = {
        {"an empty file", {}, ieNotIff, ""},
        {"7 bytes", {'F', 'O', 'R', 'M', 0, 0, 0}, ieNotIff, ""},
        {"a plain chunk at the top", Chunk("ABCD", {1, 2}), ieNotIff, ""},
        {"a PROP at the top", Group("PROP", "TEST", {}), ieNotIff, ""},
        {"a form its client takes nothing from", form, ieOk, "FORM TEST[ABCD(3)]"},
        {"only the first top-level group is read", two_forms, ieOk, "FORM TEST[ABCD(3)]"},
        {"a form longer than the file", Chunk("FORM", {'T', 'E', 'S', 'T'}, 100), ieDamaged, ""},
        {"a group shorter than its type", Chunk("FORM", {'T', 'E'}), ieShortChunk, ""},
        {"a chunk longer than its form",
         Group("FORM", "TEST", Chunk("ABCD", {1, 2, 3, 4}, 40)), ieDamaged, "FORM TEST[]"},
        {"a negative chunk length", Group("FORM", "TEST", Chunk("ABCD", {1, 2}, 0xFFFFFFF0)), ieDamaged,
         "FORM TEST[]"},
        {"an identifier of zeros", Group("FORM", "TEST", Chunk("\0\0\0\0", {1, 2})), ieDamaged, "FORM TEST[]"},
        {"an identifier with its top bit set", Group("FORM", "TEST", Chunk("ABC\xC1", {1, 2})), ieDamaged,
         "FORM TEST[]"},
        {"a form ending in less than a header", Group("FORM", "TEST", Bytes{1, 2, 3, 4}), ieDamaged,
         "FORM TEST[]"},
        {"a PROP inside a form", Group("FORM", "TEST", Group("PROP", "TEST", {})), ieDamaged, "FORM TEST[]"},
        {"a CAT holding the form", Group("CAT ", "TEST", form), ieOk, "CAT(FORM TEST[ABCD(3)])"},
        {"a PROP in a CAT", Group("CAT ", "TEST", Group("PROP", "TEST", {})), ieDamaged, "CAT()"},
        {"PROPs first in a LIST", Group("LIST", "TEST", prop_first), ieOk,
         "LIST(PROP TEST FORM TEST[ABCD(3)])"},
        {"a PROP after a form in a LIST", prop_after_form, ieDamaged, "LIST(FORM TEST[ABCD(3)])"},
        {"a plain chunk in a LIST", Group("LIST", "TEST", Chunk("ABCD", {1})), ieDamaged, "LIST()"},
        {"an empty CAT", Group("CAT ", "TEST", {}), ieOk, "CAT()"},
    };
    for (const auto& c : cases) {
        Tracer t;
        EXPECT_EQ(Read(c.bytes, t), c.result) << c.what;
        EXPECT_EQ(t.trace, c.trace) << c.what;
    }
}

// TraceForm takes one byte per chunk, so after ODD1 two data bytes and the pad remain, while after
// ODD2 just the pad does. If a pad were missed, the next header would be read one byte early.
TEST_F(IffRead, OddChunksArePaddedAndThePadSkipped) {
    Bytes inside = Chunk("ODD1", {1, 2, 3});
    Append(inside, Chunk("EVEN", {4, 5}));
    Append(inside, Chunk("ODD2", {6}));
    Tracer t;
    EXPECT_EQ(Read(Group("FORM", "TEST", inside), t), ieOk);
    EXPECT_EQ(t.trace, "FORM TEST[ODD1(3)EVEN(2)ODD2(1)]");
}

// The ieDone of the first form has to climb through the LIST and the CAT without being taken for
// an ordinary end. MORE would appear in the trace if either went on to its next group; the
// brackets still close as the handlers return.
TEST_F(IffRead, DoneFromAHandlerEndsTheWholeRead) {
    Bytes forms = Group("FORM", "TEST", {});
    Append(forms, Group("FORM", "MORE", {}));
    Tracer t;
    t.formResult = ieDone;
    EXPECT_EQ(Read(Group("CAT ", "TEST", Group("LIST", "TEST", forms)), t), ieDone);
    EXPECT_EQ(t.trace, "CAT(LIST(FORM TEST[]))");
}

TEST_F(IffRead, GroupsNestedWithoutEndAreRefusedNotFollowed) {
    // Each CAT holds the next: the reader must stop long before its stack does.
    Bytes b = Group("FORM", "TEST", {});
    // Each turn wraps the bytes so far in 12 more (id, length, type), so the file grows to 5001 *
    // 12 = 60012 bytes.
    for (int i = 0; i < 5000; ++i) b = Group("CAT ", "TEST", b);
    Tracer t;
    EXPECT_EQ(Read(b, t), ieMisuse);
    // The only FORM is the innermost group, so its absence shows that the descent was cut off
    // before the bottom.
    EXPECT_EQ(t.trace.find("FORM"), std::string::npos);
}

TEST_F(IffRead, ReadsPastTheChunkAreRefused) {
    Put("t.iff", Group("FORM", "TEST", Chunk("ABCD", {1, 2, 3, 4})));
    IffContext top, form;
    const int16_t h = Open("t.iff");
    // No handlers are needed, since the test steps through the headers itself. The order matters:
    // the header of the FORM must be read before OpenRGroup can enter it.
    ASSERT_EQ(OpenRIFF(h, &top, nullptr), ieOk);
    ASSERT_EQ(GetChunkHdr(&top), idFORM);
    ASSERT_EQ(OpenRGroup(&top, &form), ieOk);
    ASSERT_EQ(GetChunkHdr(&form), MakeID("ABCD"));
    uint8_t buf[8] = {};
    EXPECT_EQ(IFFReadBytes(&form, buf, -1), ieMisuse);
    // A refused read takes nothing: after asking for 5 of 4 bytes, the next 3 still come from the
    // start of the chunk. That leaves one byte, so 2 are refused and 1 is given.
    EXPECT_EQ(IFFReadBytes(&form, buf, 5), ieShortChunk);
    EXPECT_EQ(IFFReadBytes(&form, buf, 3), ieOk);
    EXPECT_EQ(buf[2], 3);
    EXPECT_EQ(IFFReadBytes(&form, buf, 2), ieShortChunk);
    EXPECT_EQ(IFFReadBytes(&form, buf, 1), ieOk);
    EXPECT_EQ(GetChunkHdr(&form), ieEndOfGroup);
    CLOSEDOS(h);
    EXPECT_EQ(OpenRIFF(0, &top, nullptr), ieNoFile);
}

// Inside a form, a nested group goes to its handler at once; inside a
// PROP, any group is damage.
int32_t NestedForm(IffContext* parent) {
    // Serves as handler for the outer form and for the one nested in it. It turns ieEndOfGroup
    // into ieOk, so the outer loop carries on after the inner form instead of ending with it.
    TracerOf(parent)->trace += IdText(parent->formType) + " ";
    IffContext form;
    int32_t r = OpenRGroup(parent, &form);
    while (r >= 0) r = GetF1ChunkHdr(&form);
    CloseRGroup(&form);
    return r == ieEndOfGroup ? ieOk : r;
}

// Leaves a mark in the trace for each PROP, "damaged" for ieDamaged and "read" for any other end,
// and passes the code up so that damage stops the list.
int32_t PropChunks(IffContext* parent) {
    IffContext prop;
    int32_t r = OpenRGroup(parent, &prop);
    while (r >= 0) r = GetPChunkHdr(&prop);
    TracerOf(parent)->trace += r == ieDamaged ? "damaged " : "read ";
    CloseRGroup(&prop);
    return r == ieEndOfGroup ? ieOk : r;
}

TEST_F(IffRead, NestedGroupsInFormsAndProps) {
    Tracer t;
    Bytes inner = Group("FORM", "INNR", Chunk("ABCD", {1}));
    Bytes outer = Chunk("HEAD", {1, 2});
    Append(outer, inner);
    Put("t.iff", Group("FORM", "OUTR", outer));
    t.onForm = NestedForm;
    int16_t h = Open("t.iff");
    EXPECT_EQ(ReadIFF(h, &t), ieOk);
    CLOSEDOS(h);
    EXPECT_EQ(t.trace, "OUTR INNR ");
    t.trace.clear();

    Bytes props = Group("PROP", "TEST", Chunk("ABCD", {1}));
    // The second PROP holds a FORM and must end the read, so the FORM that follows it in the list
    // is not reached.
    Append(props, Group("PROP", "TEST", Group("FORM", "TEST", {})));
    Append(props, Group("FORM", "TEST", {}));
    Put("t.iff", Group("LIST", "TEST", props));
    // NestedForm would write to the trace, so forms are now skipped and the trace holds just the
    // marks of the PROPs.
    t.onForm = SkipGroup;
    t.onProp = PropChunks;
    t.onList = TraceList;
    h = Open("t.iff");
    EXPECT_EQ(ReadIFF(h, &t), ieDamaged);
    CLOSEDOS(h);
    EXPECT_EQ(t.trace, "LIST(read damaged )");
}

class IffWrite : public FilesTest {
protected:
    // Runs `steps` on a fresh file and returns its bytes.
    template <typename Steps>
    Bytes Write(Steps steps) {
        const int16_t h = CREATDOS("w.iff");
        EXPECT_GE(h, 0);
        // A failing ASSERT inside the steps returns from the lambda alone, so the file is still
        // closed and its bytes returned.
        steps(h);
        CLOSEDOS(h);
        return Get("w.iff");
    }
};

TEST_F(IffWrite, UnknownLengthsArePatchedAndCountThePadBytes) {
    const Bytes got = Write([](int16_t h) {
        IffContext top, form;
        ASSERT_EQ(OpenWIFF(h, &top, szUnknown), ieOk);
        ASSERT_EQ(StartWGroup(&top, idFORM, szUnknown, MakeID("TEST"), &form), ieOk);
        ASSERT_EQ(PutCkHdr(&form, MakeID("ODD1"), szUnknown), ieOk);
        const uint8_t five[] = {1, 2, 3, 4, 5};
        // Written in two parts, so the length 5 is known only when PutCkEnd goes back to fill it
        // in.
        ASSERT_EQ(IFFWriteBytes(&form, five, 3), ieOk);
        ASSERT_EQ(IFFWriteBytes(&form, five + 3, 2), ieOk);
        ASSERT_EQ(PutCkEnd(&form), ieOk);
        ASSERT_EQ(PutCk(&form, MakeID("ODD2"), 1, five), ieOk);
        ASSERT_EQ(EndWGroup(&form), ieOk);
        ASSERT_EQ(CloseWGroup(&top), ieOk);
    });
    Bytes want;
    Append(want, Chunk("ODD1", {1, 2, 3, 4, 5}));
    Append(want, Chunk("ODD2", {1}));
    EXPECT_EQ(got, Group("FORM", "TEST", want));
    // Four bytes of type, then 8 + 5 + 1 for ODD1 and 8 + 1 + 1 for ODD2, make 28. Lengths are
    // stored high byte first, so byte 7 is the low one.
    EXPECT_EQ(got[7], 4 + 14 + 10);  // the form's length counts both pad bytes
}

TEST_F(IffWrite, RulesOfTheLayerAreRefused) {
    const uint8_t data[8] = {};
    const auto opened = [&](int16_t h, IffContext& top, IffContext& form) {
        ASSERT_EQ(OpenWIFF(h, &top, szUnknown), ieOk);
        ASSERT_EQ(StartWGroup(&top, idFORM, szUnknown, MakeID("TEST"), &form), ieOk);
    };
    Write([&](int16_t h) {
        IffContext top, form, second;
        EXPECT_EQ(PutCkHdr(&top, MakeID("ABCD"), 4), ieMisuse);  // a plain chunk at the top
        opened(h, top, form);
        EXPECT_EQ(PutCk(&form, MakeID("ABCD"), szUnknown, data), ieMisuse);
        EXPECT_EQ(PutCkHdr(&form, 0, 4), ieMisuse);
        EXPECT_EQ(IFFWriteBytes(&form, data, 1), ieMisuse);  // no chunk open
        EXPECT_EQ(PutCkEnd(&form), ieMisuse);
        ASSERT_EQ(PutCkHdr(&form, MakeID("ABCD"), 4), ieOk);
        EXPECT_EQ(PutCkHdr(&form, MakeID("EFGH"), 4), ieMisuse);  // one open at a time
        // Refused writes must not count towards the chunk: after these two, 3 bytes and then 1
        // still fill its 4 exactly.
        EXPECT_EQ(IFFWriteBytes(&form, data, 5), ieMisuse);
        EXPECT_EQ(IFFWriteBytes(&form, data, -1), ieMisuse);
        ASSERT_EQ(IFFWriteBytes(&form, data, 3), ieOk);
        EXPECT_EQ(PutCkEnd(&form), ieMisuse);  // a byte short
        EXPECT_EQ(CloseWGroup(&form), ieMisuse);
        ASSERT_EQ(IFFWriteBytes(&form, data, 1), ieOk);
        ASSERT_EQ(PutCkEnd(&form), ieOk);
        ASSERT_EQ(EndWGroup(&form), ieOk);
        // The file already has its one top-level group, so a second is refused even with no limit
        // on the length.
        EXPECT_EQ(StartWGroup(&top, idFORM, szUnknown, MakeID("MORE"), &second), ieMisuse);
        EXPECT_EQ(CloseWGroup(&top), ieOk);
    });
    Write([&](int16_t h) {
        IffContext top, form;
        // An odd limit is refused because padded chunks take up an even number of bytes.
        EXPECT_EQ(OpenWIFF(h, &top, 21), ieMisuse);
        ASSERT_EQ(OpenWIFF(h, &top, 20), ieOk);
        // The header counts too: 8 + 16 is 24, past 20. The form below takes 8 + 12 and ends
        // exactly at the limit.
        EXPECT_EQ(PutCkHdr(&top, idFORM, 16), ieMisuse);  // past the limit
        ASSERT_EQ(StartWGroup(&top, idFORM, 12, MakeID("TEST"), &form), ieOk);
        EXPECT_EQ(form.limit, 20);
        // The type ends at byte 12, which leaves 8 before the limit: too few for a header and 2
        // bytes, just enough for an empty chunk.
        EXPECT_EQ(PutCkHdr(&form, MakeID("ABCD"), 2), ieMisuse);  // past the form's end
        EXPECT_EQ(PutCk(&form, MakeID("ABCD"), 0, data), ieOk);
    });
}

TEST_F(IffWrite, AShortWriteIsADiskFull) {
    // The whole file would take 26 bytes. These sizes run out at the very start, inside the FORM's
    // header, inside its type and inside the chunk's header.
    for (const int room : {0, 4, 9, 17}) {
        Boot(kTandy, room);
        int32_t r = ieOk;
        Write([&](int16_t h) {
            IffContext top, form;
            r = OpenWIFF(h, &top, szUnknown);
            if (r == ieOk) r = StartWGroup(&top, idFORM, szUnknown, MakeID("TEST"), &form);
            const uint8_t data[6] = {};
            if (r == ieOk) r = PutCk(&form, MakeID("ABCD"), 6, data);
            if (r == ieOk) r = EndWGroup(&form);
        });
        EXPECT_EQ(r, ieDiskFull) << room;
        // What did fit stays in the file, so its size equals the room there was.
        EXPECT_EQ(Get("w.iff").size(), size_t(room)) << room;
    }
}

}  // namespace
}  // namespace kalido::files_test
