// How far a long step of a job has come, for whoever shows it.
#pragma once

#include <functional>

// done of total steps so far; returning false cancels the step. Empty: nobody watches.
using PrintProgress = std::function<bool(int done, int total)>;
