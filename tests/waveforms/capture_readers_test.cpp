// The three readers on small captures held in memory, handed out a few
// bytes at a time so that every word and line crosses a piece's end.

#include "waveforms/capture_readers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "waveforms/capture_error.h"
#include "waveforms/capture_source_fake.h"

namespace acbus::testing {
namespace {

// A sink that keeps the header and writes every change into one string, so that a test can compare
// order, times and levels at once.
struct Recorded : ChangeSink {
    CaptureHeader header;
    std::string changes;  // "time:channel=level " for each
    void start(const CaptureHeader& h) override { header = h; }
    // The name is looked up in the header by the channel's index, so start must have come first. A
    // change of channel 0, ALE, to 1 at time 5 adds "5:ALE=1 ".
    void change(std::int64_t time, int channel, char level) override {
        changes += std::to_string(time) + ":" + header.channel_names[channel] + "=" + level + " ";
    }
    // The closing times are not kept, so the tests here say nothing about them.
    void finish(std::int64_t, std::int64_t) override {}
};

// Reads a whole capture and returns what the sink recorded. The members matter for a session file,
// whose contents come from them. A capture that cannot be read leaves through CaptureUnreadable,
// which the failure tests catch.
Recorded read(const std::string& file, std::map<std::string, std::string> members = {}) {
    Recorded recorded;
    read_capture(source_of(file, std::move(members)), recorded);
    return recorded;
}

// Each name is followed by a space, the last one too, so an unnamed channel still shows as an
// extra space.
std::string names(const Recorded& recorded) {
    std::string out;
    for (const std::string& name : recorded.header.channel_names) out += name + " ";
    return out;
}

// The expected fractions are in lowest terms: 100 ps is 1/10 ns, and 10 fs is 1/100000 ns.
TEST(VcdReader, TimescalesFromSecondsToFemtosecondsGiveTheTickExactly) {
    const struct {
        const char* timescale;
        std::uint64_t numerator, denominator;
    } cases[] = {{"1 s", 1000000000, 1}, {"100ms", 100000000, 1}, {"10 us", 10000, 1},
                 {"1ns", 1, 1},          {"100 ps", 1, 10},       {"10 fs", 1, 100000}};
    for (const auto& c : cases) {
        const Recorded r = read(std::string("$timescale ") + c.timescale +
                                " $end $var wire 1 ! ALE $end $enddefinitions $end #0 1!\n");
        // Numerator and denominator are compared apart, so an equal but unreduced fraction such as
        // 100/1000 would fail.
        EXPECT_EQ(r.header.base.ns_numerator, c.numerator) << c.timescale;
        EXPECT_EQ(r.header.base.ns_denominator, c.denominator) << c.timescale;
    }
}

TEST(VcdReader, SplitsVectorsIntoBitsAndTakesSeveralChangesOnOneTime) {
    // The code "!!" has two characters, and "bx" and "b1" are shorter than the three bits of D.
    // The missing bits on the left become x after x, and 0 after 1.
    const Recorded r = read(
        "$date today $end\n$scope module top $end\n$scope module bus $end\n"
        "$var wire 3 % D [2:0] $end\n$var reg 1 !! ALE $end\n$upscope $end\n$upscope $end\n"
        "$enddefinitions $end\n#0\n$dumpvars\nbx %\n0!!\n$end\n#5\nb101 %\n1!!\n#9\nb1 %\n");
    EXPECT_EQ(names(r), "D2 D1 D0 ALE ");
    // At time 9 all three bits of D are reported, although D1 and D0 keep the levels they had at
    // time 5.
    EXPECT_EQ(r.changes,
              "0:D2=x 0:D1=x 0:D0=x 0:ALE=0 5:D2=1 5:D1=0 5:D0=1 5:ALE=1 9:D2=0 9:D1=0 9:D0=1 ");
}

TEST(CsvReader, ReadsSecondsNanosecondsAndRowsPerSample) {
    // Times become whole femtoseconds: 1.25e-7 s is 125000000. Unlike the vector above, a row
    // reports just the columns that changed, so RD# is absent from the second row.
    EXPECT_EQ(read("time,ALE,RD#\n0,0,1\n1.25e-7,1,1\n0.00000025,1,0\n").changes,
              "0:ALE=0 0:RD#=1 125000000:ALE=1 250000000:RD#=0 ");
    const Recorded ns = read("nanoseconds,ALE\n0,0\n62.5,1\n");
    EXPECT_EQ(ns.changes, "0:ALE=0 62500000:ALE=1 ");
    EXPECT_EQ(ns.header.base.ns_denominator, 1000000u);
    // The column headings name no signal, so the names come from the Channels line. Without a time
    // column a tick is one sample, 1 / 8 MHz = 125 ns.
    const Recorded sampled =
        read("; Channels (2/2): ALE, PSEN\n; Samplerate: 8 MHz\nlogic,logic\n0,1\n1,1\n1,0\n");
    EXPECT_EQ(names(sampled), "ALE PSEN ");
    EXPECT_EQ(sampled.changes, "0:ALE=0 0:PSEN=1 1:ALE=1 2:PSEN=0 ");
    EXPECT_EQ(sampled.header.base.ns_numerator, 125u);
}

TEST(SessionReader, ReadsEveryChunkLittleEndianWithItsProbes) {
    // A sample is two bytes, low byte first, so 00 02 is 0x0200, with bit 9 set and bit 0 clear.
    // The two chunks hold samples 0 and 1, then sample 2: the count runs on from one chunk to the
    // next.
    const std::string metadata =
        "[global]\nsigrok version=0.5\n[device 1]\ncapturefile=logic-1\ntotal probes=10\n"
        "samplerate=3 MHz\nprobe1=ALE\nprobe10=RD#\nunitsize=2\n";
    // ALE is bit 0, RD# bit 9: the second byte's bit 1.
    const Recorded r = read("PK\x03\x04 the rest is the zip library's",
                            {{"version", "2"},
                             {"metadata", metadata},
                             {"logic-1-1", std::string("\x00\x02\x01\x02", 4)},
                             {"logic-1-2", std::string("\x01\x00", 2)}});
    // Probe 2 has no name in the metadata, which leaves nothing between the colon and the equals
    // sign.
    EXPECT_EQ(r.changes.substr(0, 14), "0:ALE=0 0:=0 0");  // the unnamed probes come too
    EXPECT_NE(r.changes.find("0:RD#=1 "), std::string::npos);
    EXPECT_NE(r.changes.find("1:ALE=1 "), std::string::npos);
    EXPECT_NE(r.changes.find("2:RD#=0 "), std::string::npos);
    // One sample at 3 MHz lasts 1000/3 ns, which has no exact decimal, so the fraction itself is
    // checked.
    EXPECT_EQ(r.header.base.ns_numerator, 1000u);
    EXPECT_EQ(r.header.base.ns_denominator, 3u);
}

TEST(CaptureReaders, SayWhatInAFileCannotBeRead) {
    const struct {
        std::string file;
        std::map<std::string, std::string> members;
        std::string what;
    } cases[] = {
        {"", {}, "the file is empty"},
        {"\x01\x02 noise", {}, "not a known format"},
        {"$timescale 3 ns $end", {}, "$timescale \"3 ns\" is not 1, 10 or 100 of s ... fs"},
        {"$var wire 1 ! ALE $end $enddefinitions $end #5 1! #4", {}, "the time 4 goes back from 5"},
        {"$var wire 1 ! ALE $end $enddefinitions $end #0 b11 !", {}, "of the wrong width"},
        {"time,ALE\n0,2\n", {}, "line 2: \"2\" is not 0 or 1"},
        {"time,ALE\nsoon,1\n", {}, "line 2: \"soon\" is not a time"},
        {"ALE,RD#\n0,1\n", {}, "has no time column"},
        {"PK\x03\x04", {{"metadata", "[device 1]\n"}}, "no member version"},
        {"PK\x03\x04",
         {{"version", "2"}, {"metadata", "[device 1]\nunitsize=1\n"}},
         "metadata gives no samplerate"},
        {"PK\x03\x04",
         {{"version", "2"}, {"metadata", "[device 1]\nsamplerate=1 MHz\nunitsize=1\n"}},
         "no sample chunk logic-1-1"},
    };
    for (const auto& c : cases) {
        try {
            read(c.file, c.members);
            // Reached when the read did not throw. It records the failure without leaving the
            // loop, so the other cases still run.
            ADD_FAILURE() << "read: " << c.file;
        } catch (const CaptureUnreadable& unreadable) {
            // The expected text may be any part of the message, so the words around it are free to
            // change.
            EXPECT_NE(unreadable.what.find(c.what), std::string::npos)
                << c.file << ": " << unreadable.what;
        }
    }
}

TEST(CaptureReaders, TellAFormatTheSameHoweverThePiecesFall) {
    // What decides the format must not depend on how much of the file has
    // arrived: blank lines before a dump, a converter's META line before it.
    const std::string dump = "$var wire 1 ! ALE $end $enddefinitions $end #0 0! #5 1!\n";
    for (const std::string& file :
         {"\n\n" + dump, "META converted\n" + dump, "META converted\n\n" + dump}) {
        // Pieces of one byte split every word and line, while 4096 is more than the whole file and
        // delivers it at once.
        for (const std::size_t piece : {1, 2, 7, 4096}) {
            CaptureSource source = source_of(file);
            // Replaces the reader that source_of set up, so that this test decides the size of the
            // pieces. For the same reason read_capture is called directly here and not through
            // read.
            source.read = pieces_of(file, piece);
            Recorded recorded;
            read_capture(source, recorded);
            EXPECT_EQ(recorded.changes, "0:ALE=0 5:ALE=1 ") << file << " in pieces of " << piece;
        }
    }
}

TEST(VcdReader, NamesTheKeywordWhoseEndIsMissingHoweverThePiecesFall) {
    // The words after the keyword move the buffer it was read from.
    const std::string file =
        "$timescale 10 ns $end\n$var wire 4 ! AD [3:0] $end\n$var wire 1 \" ALE $end\n"
        "$enddefinitions $e\n0\"\n#13\nbz !\n#16\nb11 !\n#19\nx !\n#26\n1\"\n#30\n";
    for (const std::size_t piece : {1, 2, 7, 4096}) {
        CaptureSource source = source_of(file);
        source.read = pieces_of(file, piece);
        Recorded recorded;
        try {
            read_capture(source, recorded);
            ADD_FAILURE() << "read in pieces of " << piece;
        } catch (const CaptureUnreadable& unreadable) {
            // The whole message is compared, not a part of it, because the keyword's name must
            // come out undamaged after the buffer has moved.
            EXPECT_EQ(unreadable.what, "$enddefinitions without $end before the end")
                << "in pieces of " << piece;
        }
    }
}

}  // namespace
}  // namespace acbus::testing
