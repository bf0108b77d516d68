#pragma once

#include <QString>

class DataSource;

// The member types, languages, categories and suppliers both demo shops start with.
// Written through the program's own data sources. Throws DbError.
void AddDemoReferenceData(DataSource &db);

// Reference data a newcomer can try every window with: member types, languages,
// categories, suppliers, discs and members with their registration rows. Written
// through the program's own data sources, in one transaction. Throws DbError.
void AddDemoData(const QString &databasePath);
// The same through `db`, inside the caller's transaction.
void AddDemoData(DataSource &db);

// The busiest demo: `years` whole calendar years of one shop, ending on
// DemoYearsLastDay(), with about DemoTitlesPerYear titles, DemoMembersPerYear members
// and exactly DemoJournalRowsPerYear journal rows a year (registrations, rentals,
// returns, recharges). The same number of years always gives the same rows. Throws
// DbError; `years` must lie within 1 and DemoYearsLimit.
constexpr int DemoYearsLimit = 20;
constexpr int DemoTitlesPerYear = 2000;
constexpr int DemoMembersPerYear = 1000;
constexpr int DemoJournalRowsPerYear = 100000;
QString DemoYearsLastDay();
// In one transaction of its own.
void AddDemoYears(const QString &databasePath, int years);
// The same through `db`, inside the caller's transaction.
void AddDemoYears(DataSource &db, int years);
