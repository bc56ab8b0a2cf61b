#pragma once
// The bus cycles of a capture, measured as they stream past: a cycle runs
// from one rise of ALE to the next, is a read if RD# falls in it, a write if
// WR# does, else other; every parameter that the capture's channels allow is
// measured in every read and write cycle, and only the least and the
// greatest of each are kept, with the cycles they come from.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "numbers/single.h"
#include "waveforms/capture_changes.h"
#include "waveforms/channel_roles.h"

namespace acbus {

// The parameters a capture shows, in the order of the timing table; a min
// and a max of one symbol are two rows, measured alike.
enum class Measured {
    tclcl,
    tavdv_max,
    trldv_max,
    tlhlh,
    tlhll_min,
    tlhll_max,
    tavll_min,
    tllax_min,
    tllrl_min,
    trlrh_min,
    trhlh_min,
    trhlh_max,
    tllwl_min,
    tqvwh_min,
    twlwh_min,
    twhqx_min,
    twhlh_min,
    twhlh_max,
};
inline constexpr int MEASURED_COUNT = 18;

// The timing table's label of each ("TLHLL min"; "TLHLH" has no bound).
std::string_view measured_label(Measured parameter);

// Whether a capture with these lines shows the parameter at all.
bool measurable(Measured parameter, const std::array<bool, ROLE_COUNT>& present);

// The intervals of one parameter over the cycles, in ticks; "at" is the
// ALE rise that starts the cycle.
struct Extremes {
    std::int64_t cycles = 0;
    std::int64_t least = 0;
    std::int64_t least_at = 0;
    std::int64_t greatest = 0;
    std::int64_t greatest_at = 0;
};

struct CycleCounts {
    std::int64_t read = 0;
    std::int64_t written = 0;
    std::int64_t other = 0;
    std::int64_t idle_after = 0;  // cycles followed by an idle bus, not judged on the maxima
};

// The computed limits an idle bus is told by: ALE rises later than the
// strobe's rise + TRHLH max (TWHLH max) + one CLKOUT period.
struct IdleLimits {
    Single trhlh_max;
    Single twhlh_max;
    Single tclcl;
};

// What a cycle did: a strobe fell in it, or neither.
enum class CycleUse { other, read, write };

// What follows the cycles one by one, as the measurement sees them: every
// change of a bus line, each cycle's start and close, and each interval
// measured in a cycle ("at" its ALE rise, as Extremes has it).
class CycleWatcher {
  public:
    virtual ~CycleWatcher() = default;
    virtual void capture_started(const CaptureHeader& header) = 0;
    virtual void cycle_started(std::int64_t time) = 0;
    virtual void cycle_closed(std::int64_t start, std::int64_t time, CycleUse use) = 0;
    virtual void line_changed(std::int64_t time, Role role, char level) = 0;
    virtual void measured(Measured parameter, std::int64_t interval, std::int64_t at) = 0;
    virtual void capture_finished() = 0;
};

class BusMeasurement : public ChangeSink {
  public:
    BusMeasurement(std::vector<ChannelMapping> mappings, IdleLimits idle,
                   CycleWatcher* watcher = nullptr);

    void start(const CaptureHeader& header) override;
    void change(std::int64_t time, int channel, char level) override;
    void finish(std::int64_t time, std::int64_t least_row_step) override;

    const CaptureHeader& header() const { return header_; }
    const std::array<bool, ROLE_COUNT>& present() const { return present_; }
    const std::array<Extremes, MEASURED_COUNT>& extremes() const { return extremes_; }
    const CycleCounts& counts() const { return counts_; }
    std::int64_t least_row_step() const { return least_row_step_; }

  private:
    // The cycle under way, from its ALE rise.
    struct Cycle {
        bool open = false;
        std::int64_t start = 0;
        bool ale_fell = false;
        std::int64_t ale_fall = 0;
        using Kind = CycleUse;
        Kind kind = Kind::other;
        std::int64_t strobe_fall = 0;
        bool strobe_rose = false;
        std::int64_t strobe_rise = 0;
        bool address_hold_waiting = false;  // TLLAX: the first AD change after ALE falls
        bool address_hold_found = false;
        std::int64_t address_hold = 0;
        bool address_valid_found = false;
        std::int64_t address_valid = 0;
        // Measured as the strobe rises, kept until the cycle closes.
        std::array<bool, MEASURED_COUNT> held{};
        std::array<std::int64_t, MEASURED_COUNT> held_interval{};
    };
    void hold(Measured parameter, std::int64_t interval);

    void record(Measured parameter, std::int64_t interval, std::int64_t at);
    void ale_edge(std::int64_t time, bool rising);
    void strobe_edge(std::int64_t time, bool read, bool rising);
    void ad_change(std::int64_t time, bool low_byte);
    void close_cycle(std::int64_t time);
    void line_change(std::int64_t time, int role, char before, char level);
    // The last change of an AD line strictly before `time`, if after `after`.
    bool ad_change_before(std::int64_t time, std::int64_t after, std::int64_t& found) const;

    std::vector<ChannelMapping> mappings_;
    IdleLimits idle_;
    CycleWatcher* watcher_;
    CaptureHeader header_;
    std::vector<int> roles_;
    std::array<bool, ROLE_COUNT> present_{};
    std::array<char, ROLE_COUNT> levels_{};
    std::array<Extremes, MEASURED_COUNT> extremes_{};
    CycleCounts counts_;
    Cycle cycle_;
    bool any_ad_change_ = false;
    std::int64_t last_ad_change_ = 0;
    bool earlier_ad_change_ = false;
    std::int64_t ad_change_before_last_ = 0;
    bool last_strobe_rise_known_ = false;
    std::int64_t last_strobe_rise_ = 0;
    // TWHQX: the first change of AD0-AD7 after WR# rises; AD8-AD15 hold the
    // address only by TWHAX.
    bool data_hold_waiting_ = false;
    std::int64_t data_hold_from_ = 0;
    std::int64_t data_hold_cycle_ = 0;
    bool clock_rose_ = false;
    std::int64_t clock_rise_ = 0;
    std::int64_t least_row_step_ = 0;
};

}  // namespace acbus
