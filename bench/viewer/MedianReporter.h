#pragma once
// A console reporter that also keeps each benchmark's median real time and its
// last counters, so a program can print its summary and ratios after the run.
#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

class TMedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.aggregate_name == "median")
                medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
            for (const auto &[counter, value] : run.counters)
                counters_[run.run_name.function_name + "/" + counter] = value.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::optional<double> Median(const std::string &name) const
    {
        const auto found = medians_.find(name);
        return found == medians_.end() ? std::nullopt : std::optional<double>(found->second);
    }

    std::optional<double> Counter(const std::string &name, const std::string &counter) const
    {
        const auto found = counters_.find(name + "/" + counter);
        return found == counters_.end() ? std::nullopt : std::optional<double>(found->second);
    }

private:
    std::map<std::string, double> medians_;
    std::map<std::string, double> counters_;
};

} // namespace bench
