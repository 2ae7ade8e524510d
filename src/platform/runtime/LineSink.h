#pragma once

#include <QString>
#include <functional>

// Where a backend says a line for the user, standard error in the program.
using LineSink = std::function<void(const QString& line)>;
