// Code the program loads the first time it is needed, so that starting it does not load the libraries
// that code needs: the update check (QtNetwork) and the calendar export's writer (libical). Most runs use
// neither, and loading those libraries before `main` cost some 6 ms of every start.
//
// The code lives in the module "calmora_on_demand" (app/on_demand_module.cpp), installed in ../lib/calmora
// relative to the program (beside it on Windows). A program that links the same code itself (the test
// suites) hands it over with provideOnDemandCode instead.
#pragma once

#include <QString>
#include <expected>
#include <string>

#include "domain/document/document_model.h"
#include "domain/export/calendar_export.h"
#include "ui/core/UpdateCheck.h"

#include "ui/domain_names.h"

namespace calmora::ui {

struct OnDemandCode {
    // A check over the network, with the built-in release addresses; the checker it holds lives as long as
    // the function.
    core::UpdateCheck::CheckFunction (*makeUpdateCheck)() = nullptr;
    // The iCalendar text of `data`, every event stamped with `savedAt`.
    std::string (*writeCalendar)(const domain::AppData& data, const std::string& savedAt,
                                 bool includeFocusRecords) = nullptr;
};

// Where the program loads the module from (without the platform's suffix).
QString onDemandModulePath();

// The code, from the module on the first call; the reason when the module cannot be loaded.
std::expected<OnDemandCode, std::string> onDemandCode();

// Used instead of the module from then on.
void provideOnDemandCode(OnDemandCode code);

// The calendar writer of the code, loaded on the first export. It may be called from any thread.
domain::CalendarWriter onDemandCalendarWriter();

// The one thread the calendar writer runs on, away from the window's; `then` comes back on the thread
// that asked. libical keeps global state, so two exports never build their text at the same time.
domain::OffThread calendarWriterThread();

} // namespace calmora::ui
