#pragma once

#include <QString>
#include <functional>

class DbError;

// The standard error box: "错误描述：" description, CR LF, "错误代码：" code; the
// engine's or system's own words, when given, behind its details.
void ShowErrorBox(const QString &description, int code, const QString &details = {});
void ShowErrorBox(const DbError &error);

// Ends the program at once, after a failure while a window loads.
void EndProgram();
// Test seam: tests record the end instead of ending.
void SetEndProgramHandler(std::function<void()> handler);
// ShowErrorBox, then EndProgram: what a window does when its load fails.
void FailLoad(const DbError &error);
