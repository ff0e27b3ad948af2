// The horoscope table, place list, time zones and pictures for lunovid-cli, through Qt.
#pragma once

#include <QList>
#include <QStringList>

#include "lunovid/app/horoscope_table.h"
#include "lunovid/cli/cli.h"

namespace lunovid::cli {

class QtHoroscopeData : public HoroscopeData {
public:
    std::optional<std::string> Open(const std::string& dataDir) override;
    std::optional<PlaceInfo> FindPlace(const std::string& name) const override;
    Interpretation Interpret(int month, int day, int lunarDay, int userLunarDay) const override;
    std::optional<double> ZoneOffsetHours(const std::string& zone, const lunar::LocalDateTime& local) const override;
    std::optional<std::string> WriteChart(const lunar::BirthInput& in, const lunar::LunarDayResult& r,
                                          const std::string& path) const override;

private:
    QList<app::DateRow> rows_;  // read once, so that batch threads need no database
    QStringList places_;
};

}  // namespace lunovid::cli
