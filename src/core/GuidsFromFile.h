#pragma once
// File readers create every object before they read its stored GUID. While a
// TGuidsFromFile lives on a thread, the objects created there start with the null GUID
// instead of drawing one that the stored one would replace at once; GiveMissingGuids then
// draws a GUID for each object that found none in the file.
//
//   {
//     TGuidsFromFile fromFile;
//     ... create and read the objects ...
//   }
//   GiveMissingGuids(model);

class TModel;

class TGuidsFromFile {
 public:
  TGuidsFromFile();
  ~TGuidsFromFile();
  TGuidsFromFile(const TGuidsFromFile&) = delete;
  TGuidsFromFile& operator=(const TGuidsFromFile&) = delete;

  // True while one lives on this thread.
  static bool Active();
};

// A new GUID for every object of the model's lists whose GUID is null.
void GiveMissingGuids(TModel& model);
