#pragma once
// The hierarchical number texts of the data-flow processes, derived after reading a file.

class TModel;

// Sets every process's NumberText: a top-level process shows its number ("3"), a process
// inside another one the other's text and its own number ("3.2"). Processes that the walk
// from the top never reaches (their level process is missing, or they contain each other)
// show their own number. The texts stop growing at about 100 levels.
void ComputeProcessNumbers(TModel& model);
