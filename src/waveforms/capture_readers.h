#pragma once
// The readers of the three kinds of capture, each from a stream positioned at
// its first byte, giving its channels and changes to a sink. A file that is
// not what its reader expects throws CaptureUnreadable with what in it.

#include "console/capture_source.h"
#include "waveforms/byte_stream.h"
#include "waveforms/capture_changes.h"

namespace acbus {

// IEEE 1364 value change dump: $timescale, $scope, $var (a vector becomes one
// channel per bit, named with its bit number), the changes after
// $enddefinitions.
void read_vcd(ByteStream& stream, ChangeSink& sink);

// A header line of channel names, then a row of 0 or 1 per channel: with a
// time column in seconds (time, seconds, time_s) or in ns (nanoseconds,
// time_ns), or without one where a "; Samplerate:" comment gives a row per
// sample. Lines starting with ";" or "#" are comments.
void read_csv(ByteStream& stream, ChangeSink& sink);

// A logic-analyser session: a zip with `version`, a `metadata` INI file
// (samplerate, probeN, unitsize, capturefile) and raw little-endian sample
// chunks <capturefile>-1, -2, ...
void read_session(const CaptureSource& source, ChangeSink& sink);

// Which reader the first bytes of a file call for.
enum class CaptureKind { vcd, csv, session, unknown };
CaptureKind capture_kind_of(const char* start, std::size_t size);

// Reads the capture with the reader its content calls for.
void read_capture(const CaptureSource& source, ChangeSink& sink);

}  // namespace acbus
