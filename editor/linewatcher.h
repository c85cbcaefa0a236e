// Told of each line that leaves a buffer's list while the lines around it
// stay (joined to the line before it, or deleted with a run of lines),
// just before its record is freed: whoever keeps the line moves to its
// heir, the line that now holds what is left of it. Lines freed with the
// whole list (a load, a clear) are not told one by one.
#pragma once

struct EditLine;

class LineWatcher {
 public:
  virtual void LineLeaving(const EditLine* line, EditLine* heir) = 0;

 protected:
  ~LineWatcher() = default;
};
