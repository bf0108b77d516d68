#pragma once

#include <QString>

// The same shop on both engines, and several counters at once.

// Copies every table but the accounts from a shop's file into a server database that
// CreateDatabaseFile made, in stored order, through the server's COPY: the journal's
// numbers, dates and amounts as the file has them.
void CopyShopToServer(const QString &file, const QString &server);

// `counters` processes of this program at once, each a clerk at a counter of its own
// with one member and one disc of its own: rent, return and recharge, `cycles` times.
// Gives the actions of all of them per second, from the moment all were connected
// and ready to the last one's end.
double CountersThroughput(const QString &database, int counters, int cycles);

// The clerk of CountersThroughput in its own process: `index` chooses the member and
// the disc. Says "ready" when connected, starts on a line from its input.
int ProbeClerk(const QString &database, int index, int cycles);
