// photocd._photocd: the C library (photocd.h) as two Python types, Pac (an image) and Disc.
// Each holds one handle, which the library lets one thread use at a time: every call on it
// holds the object's lock, and releases the interpreter's while it waits and while the library
// opens, lists, decodes and reads straight into a Python buffer.
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <pythread.h>

#include <string>
#include <utility>
#include <vector>

#include "photocd.h"

namespace {

// Null until PyInit__photocd has run. The module keeps its own reference here for raise(), besides
// the one the module object holds.
PyObject* errorType = nullptr;  // photocd.Error, an OSError
// Kept for discOpen, which makes a Pac without going through the module's attributes, so rebinding
// photocd's Pac in Python changes nothing there.
PyObject* pacType = nullptr;

// A Pac or a Disc: the handle, its lock, and what an open from memory reads, kept alive with
// the handle (a disc image's, with its pictures' Pacs too).
template <typename Handle>
struct Holder {
  // Must stay first: holderNew, holderDealloc and the method tables cast between PyObject* and
  // Holder*, which holds only while the object header is at the start.
  PyObject_HEAD
  Handle* handle;
  // A bare thread lock, since it can be waited for and released by a thread that does not hold the
  // interpreter, as locked() does. It is not recursive: a call run by locked() must not call
  // locked() on the same object.
  PyThread_type_lock lock;
  // Null until an open from memory, and null again after an open from a path.
  PyObject* bytes;
};
using Pac = Holder<photocd_image>;
using Disc = Holder<photocd_disc>;

// Two overloads of one name, so that locked() is written once and picks the message call by the
// handle's type.
const char* messageOf(photocd_image* image) { return photocd_message(image); }
const char* messageOf(photocd_disc* disc) { return photocd_disc_message(disc); }

// A failed call's status and the handle's words for it, taken while the lock is held.
struct Outcome {
  // PHOTOCD_OK, one of the library's codes, or the -1 that readImage returns for a buffer of the
  // wrong size.
  int status = PHOTOCD_OK;
  // Stays empty on success. It is a copy, because the next call on the handle, perhaps from
  // another thread, may change the handle's own message.
  std::string words;
};

// Runs call(handle) with the object's lock held and the interpreter's released.
template <typename Object, typename Call>
Outcome locked(Object* self, Call&& call) {
  // Declared outside the block below, because Py_BEGIN_ALLOW_THREADS opens a scope that
  // Py_END_ALLOW_THREADS closes. Nothing between the two may return, or the thread would go on
  // without the interpreter.
  Outcome outcome;
  // The interpreter is released before the wait: waiting for the lock with it held would stop
  // every other Python thread for as long as another call on this object decodes. From here to the
  // end of the block no Python object may be made, changed or released, which binds every call
  // passed in too.
  Py_BEGIN_ALLOW_THREADS
  PyThread_acquire_lock(self->lock, WAIT_LOCK);
  outcome.status = call(self->handle);
  if (outcome.status != PHOTOCD_OK) {
    // An empty message falls back on the library's general text for the status, so that the
    // exception has words either way.
    const char* words = messageOf(self->handle);
    outcome.words = words[0] ? words : photocd_status_text(outcome.status);
  }
  // Given up before the interpreter is taken back, so that no thread holds this lock while it
  // waits for the interpreter.
  PyThread_release_lock(self->lock);
  Py_END_ALLOW_THREADS
  return outcome;
}

// Raises photocd.Error with the words, and the status as .status.
PyObject* raise(const Outcome& outcome) {
  // Made with one argument only: an OSError given two would take them as errno and strerror, while
  // with one its text is simply the words.
  PyObject* error = PyObject_CallFunction(errorType, "s", outcome.words.c_str());
  if (error == nullptr) return nullptr;
  PyObject* code = PyLong_FromLong(outcome.status);
  // The attribute is set on the instance before it is raised. If that fails, the Python error
  // already set by the failing call is raised instead of this one.
  if (code == nullptr || PyObject_SetAttrString(error, "status", code) < 0) {
    Py_XDECREF(code);
    Py_DECREF(error);
    return nullptr;
  }
  Py_DECREF(code);
  // PyErr_SetObject takes a reference of its own, so the one made here is dropped after it. The
  // null returned lets a caller write "return raise(outcome)".
  PyErr_SetObject(errorType, error);
  Py_DECREF(error);
  return nullptr;
}

// Ends the methods that have nothing to hand back: None on success, the exception otherwise. Needs
// the interpreter, so it is called on what locked() returned and not inside it.
PyObject* result(const Outcome& outcome) {
  if (outcome.status != PHOTOCD_OK) return raise(outcome);
  Py_RETURN_NONE;
}

// The tp_new of both types: makes the handle and the lock but opens nothing. The constructor's
// arguments are ignored here and reach tp_init, so openSource always finds a handle to open on.
template <typename Handle, Handle* (*create)()>
PyObject* holderNew(PyTypeObject* type, PyObject*, PyObject*) {
  // tp_alloc fills the object with zeros, so bytes starts as null and holderDealloc can tell a
  // lock that was never made.
  auto* self = reinterpret_cast<Holder<Handle>*>(type->tp_alloc(type, 0));
  if (self == nullptr) return nullptr;
  self->handle = create();
  self->lock = PyThread_allocate_lock();
  if (self->handle == nullptr || self->lock == nullptr) {
    Py_DECREF(self);
    return PyErr_NoMemory();
  }
  return reinterpret_cast<PyObject*>(self);
}

// The tp_dealloc of both types. No call can still be running on the handle, since a method's
// caller holds a reference to the object while the method runs.
template <typename Handle, void (*destroy)(Handle*)>
void holderDealloc(Holder<Handle>* self) {
  // Read first, because the object's memory is gone after tp_free and the type still has to be
  // released.
  PyTypeObject* type = Py_TYPE(self);
  // The handle goes before the bytes, since after an open from memory it reads from them in place.
  destroy(self->handle);
  if (self->lock != nullptr) PyThread_free_lock(self->lock);
  Py_CLEAR(self->bytes);
  type->tp_free(reinterpret_cast<PyObject*>(self));
  Py_DECREF(type);  // a heap type, which each of its objects holds
}

// Opens the object's handle on its one argument: bytes through openMemory, which reads them
// where they are (bytes never change), else a path through openPath.
template <typename Object, typename Handle>
int openSource(Object* self, PyObject* args, int (*openMemory)(Handle*, const void*, size_t),
               int (*openPath)(Handle*, const char*)) {
  PyObject* source;
  // Gives a borrowed reference. The argument tuple keeps the source alive during the open, even
  // while the interpreter is released.
  if (!PyArg_ParseTuple(args, "O", &source)) return -1;
  Outcome outcome;
  if (PyBytes_Check(source)) {
    const char* data = PyBytes_AS_STRING(source);
    const auto size = static_cast<size_t>(PyBytes_GET_SIZE(source));
    outcome = locked(self, [&](Handle* handle) { return openMemory(handle, data, size); });
    // The old bytes are let go only after the open, because until then the handle may still read
    // from them when __init__ is called again on an open object. The new ones are kept whether or
    // not the open succeeded.
    Py_INCREF(source);
    Py_XSETREF(self->bytes, source);
  } else {
    PyObject* path = nullptr;
    // Takes a str or an os.PathLike and gives a new bytes object in the file system's encoding.
    // Plain bytes never get here: they are taken above as the file's contents, not as a path.
    if (!PyUnicode_FSConverter(source, &path)) return -1;
    const char* name = PyBytes_AS_STRING(path);
    outcome = locked(self, [&](Handle* handle) { return openPath(handle, name); });
    Py_DECREF(path);
    // Dropped after the open for the same reason as above. A path needs no bytes kept.
    Py_CLEAR(self->bytes);
  }
  // An init function reports failure as -1 with the error set, so the null from raise() is not
  // used.
  if (outcome.status != PHOTOCD_OK) {
    raise(outcome);
    return -1;
  }
  return 0;
}

// A path is opened as a file that may be a disc's: a disc's overview turns its thumbnails.
int pacInit(Pac* self, PyObject* args, PyObject*) {
  return openSource(self, args, photocd_open_memory, photocd_open_path_on_disc);
}

// All the values come from one call under the lock, so they describe one moment, even if another
// thread changes the level right after.
PyObject* pacInfo(Pac* self, PyObject*) {
  photocd_info info;
  const Outcome outcome = locked(self, [&](photocd_image* image) { return photocd_get_info(image, &info); });
  if (outcome.status != PHOTOCD_OK) return raise(outcome);
  // The format and the arguments must be changed together, since the compiler may not catch a
  // mismatch: "I" takes an unsigned int, "i" an int, and "s:(ii)" takes one key and two numbers,
  // the version, which becomes a tuple.
  return Py_BuildValue(
      "{s:I,s:I,s:i,s:i,s:i,s:i,s:i,s:i,s:(ii),s:I,s:I,s:s,s:s,s:s,s:i,s:i}", "width", info.width, "height",
      info.height, "level", info.level, "highest_level", info.highest_level, "stored_level", info.stored_level,
      "rotation", info.rotation, "compression_class", info.compression_class, "medium", info.medium, "version",
      info.version_major, info.version_minor, "created", info.created, "modified", info.modified, "product_type",
      info.product_type, "scanner_vendor", info.scanner_vendor, "scanner_product", info.scanner_product, "thumbnails",
      info.thumbnails, "thumbnail", info.thumbnail);
}

// set_level(level), set_highlights(highlights), set_orientation(upright), set_rotation(degrees),
// select_thumbnail(n).
template <int (*set)(photocd_image*, int)>
PyObject* pacSet(Pac* self, PyObject* arg) {
  // The conversion's error value, -1, is also a proper argument (set_rotation and select_thumbnail
  // take it), so only PyErr_Occurred tells the two apart. True and False pass as 1 and 0.
  const long value = PyLong_AsLong(arg);
  if (value == -1 && PyErr_Occurred()) return nullptr;
  // Matters where a long has 64 bits: 4294967296 would otherwise be cut to 0 and set as such.
  // Where a long has 32 bits, PyLong_AsLong has already raised the OverflowError.
  if (value < INT32_MIN || value > INT32_MAX) {
    PyErr_SetString(PyExc_OverflowError, "value out of range");
    return nullptr;
  }
  return result(locked(self, [&](photocd_image* image) { return set(image, static_cast<int>(value)); }));
}

// A layout's channels, as photocd.read takes them ("RGB", "BGR", "RGBA") or as the library
// numbers them (0, 1, 2; the library judges the number): an "O&" converter.
int channelsOf(PyObject* value, void* out) {
  // The order counts: a name's index is the number stored, so "BGR" gives 1. It has to agree with
  // the library's numbers.
  static const char* const names[] = {"RGB", "BGR", "RGBA"};
  if (PyUnicode_Check(value)) {
    for (int k = 0; k < 3; ++k) {
      if (PyUnicode_CompareWithASCIIString(value, names[k]) == 0) {
        *static_cast<int*>(out) = k;
        // An "O&" converter returns 1 for success and 0 for failure with a Python error set. The
        // comparison is exact, so "rgb" is refused.
        return 1;
      }
    }
    PyErr_Format(PyExc_ValueError, "channels %R: one of RGB, BGR, RGBA", value);
    return 0;
  }
  // A number too large for an int becomes -1 on the unnumbered step below instead of being cut to
  // a valid one: 4294967296 would otherwise turn into 0 and read as RGB.
  const long number = PyLong_AsLong(value);
  if (number == -1 && PyErr_Occurred()) return 0;
  *static_cast<int*>(out) = number < INT32_MIN || number > INT32_MAX ? -1 : static_cast<int>(number);
  return 1;
}

// The whole picture, top-down and packed, into bytes bytes at buffer; -1 with a Python error
// set when they are not the picture's size.
Outcome readImage(Pac* self, int channels, int bits, void* buffer, size_t bytes, size_t& needed) {
  // The size is checked and the picture read under one hold of the lock. With two, another thread
  // could set a higher level in between and the read would run past the buffer.
  return locked(self, [&](photocd_image* image) {
    photocd_info info;
    const int status = photocd_get_info(image, &info);
    if (status != PHOTOCD_OK) return status;
    // Bytes of one row, for example 768 pixels of RGB at 16 bits: 768 * 3 * 2 = 4608, and with 512
    // rows needed is 2359296. Starting from size_t keeps the product from being computed in 32
    // bits.
    const size_t row = size_t{info.width} * (channels == PHOTOCD_RGBA ? 4 : 3) * (bits == 16 ? 2 : 1);
    needed = row * info.height;
    // This module's own status, not the library's. No Python error can be set here, as the
    // interpreter is released; readResult raises it from needed.
    if (bytes != needed) return -1;
    const photocd_layout layout{channels, bits, 0, row};
    return photocd_read_image(image, buffer, &layout);
  });
}

// Turns readImage's outcome into the method's result. The -1 must be caught before result(), which
// would raise it as a photocd.Error instead of a ValueError.
PyObject* readResult(const Outcome& outcome, size_t bytes, size_t needed) {
  if (outcome.status == -1) {
    PyErr_Format(PyExc_ValueError, "the buffer holds %zu bytes, the picture takes %zu", bytes, needed);
    return nullptr;
  }
  return result(outcome);
}

// read_into(buffer, channels="RGB", depth=8): into a writable buffer of exactly the picture's
// size.
PyObject* pacReadInto(Pac* self, PyObject* args, PyObject* keywords) {
  static const char* names[] = {"buffer", "channels", "depth", nullptr};
  Py_buffer view;
  int channels = PHOTOCD_RGB, bits = 8;
  // "w*" refuses read-only objects and keeps the buffer exported, so that a bytearray, say, cannot
  // be resized during the read. Each way out after a successful parse therefore has to release the
  // view; after a failed one Python has done so itself.
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "w*|O&i", const_cast<char**>(names), &view, channelsOf, &channels,
                                   &bits)) {
    return nullptr;
  }
  if (!PyBuffer_IsContiguous(&view, 'C')) {
    PyBuffer_Release(&view);
    PyErr_SetString(PyExc_ValueError, "the buffer is not contiguous");
    return nullptr;
  }
  size_t needed = 0;
  // Taken before the view is released, since readResult still needs the size for its message.
  const auto bytes = static_cast<size_t>(view.len);
  const Outcome outcome = readImage(self, channels, bits, view.buf, bytes, needed);
  PyBuffer_Release(&view);
  return readResult(outcome, bytes, needed);
}

// read(channels="RGB", depth=8): the picture as new bytes.
PyObject* pacRead(Pac* self, PyObject* args, PyObject* keywords) {
  static const char* names[] = {"channels", "depth", nullptr};
  int channels = PHOTOCD_RGB, bits = 8;
  if (!PyArg_ParseTupleAndKeywords(args, keywords, "|O&i", const_cast<char**>(names), channelsOf, &channels, &bits)) {
    return nullptr;
  }
  photocd_info info;
  // Only the size is asked for here, because the bytes object has to be made with the interpreter
  // held, which a call inside locked() does not have.
  const Outcome got = locked(self, [&](photocd_image* image) { return photocd_get_info(image, &info); });
  if (got.status != PHOTOCD_OK) return raise(got);
  // Must follow the same formula as readImage, which works the size out again. If another thread
  // changes the level between the two calls, the sizes differ and the read ends in a ValueError
  // instead of writing past the end.
  const size_t bytes = size_t{info.width} * info.height * (channels == PHOTOCD_RGBA ? 4 : 3) * (bits == 16 ? 2 : 1);
  // With a null source the bytes are left unset, to be filled in place. Writing into a bytes
  // object is allowed only now, while nothing else holds a reference to it.
  PyObject* rows = PyBytes_FromStringAndSize(nullptr, static_cast<Py_ssize_t>(bytes));
  if (rows == nullptr) return nullptr;
  size_t needed = 0;
  const Outcome outcome = readImage(self, channels, bits, PyBytes_AS_STRING(rows), bytes, needed);
  // The half-filled bytes are dropped, so a failed read never hands out unset memory.
  if (outcome.status != PHOTOCD_OK) {
    Py_DECREF(rows);
    return readResult(outcome, bytes, needed);
  }
  return rows;
}

// read_rows(rows, count, row_bytes, channels="RGB", depth=8): the whole picture, top-down, into count
// rows of row_bytes each whose addresses stand in the C array at the address rows, as an
// image library that keeps its rows apart hands them out; each run of rows that follow one
// another in memory is read in one call.
PyObject* pacReadRows(Pac* self, PyObject* args) {
  unsigned long long address;
  unsigned int count;
  Py_ssize_t rowBytes;
  int channels = PHOTOCD_RGB, bits = 8;
  // "K" and "I" do not check for overflow: a count of 4294967297 arrives as 1 and is then held
  // against the picture's height.
  if (!PyArg_ParseTuple(args, "KIn|O&i", &address, &count, &rowBytes, channelsOf, &channels, &bits)) return nullptr;
  // The caller has to keep the array and its rows in place until the method returns, each row with
  // row_bytes bytes to write to. No reference is held on them, and other Python threads run
  // meanwhile.
  auto* const* rows = reinterpret_cast<uint8_t* const*>(static_cast<uintptr_t>(address));
  if (rows == nullptr || rowBytes <= 0) {
    PyErr_SetString(PyExc_ValueError, "no rows");
    return nullptr;
  }
  const auto stride = static_cast<size_t>(rowBytes);
  return result(locked(self, [&](photocd_image* image) {
    photocd_info info;
    int status = photocd_get_info(image, &info);
    // The array must have exactly one address for each row of the picture, so the loop neither
    // reads past its end nor leaves rows out.
    if (status == PHOTOCD_OK && count != info.height) status = PHOTOCD_ERROR_ROWS;
    const photocd_layout layout{channels, bits, 0, stride};
    // Gathers neighbouring rows into runs. With row_bytes 300 and rows at 1000, 1300, 1600, 5000
    // and 5300, the first call reads rows 0 to 2 and the second rows 3 and 4. Rows stored
    // bottom-up never follow one another this way, so each is a run of its own. The first failure
    // ends the loop, with earlier runs already written.
    for (uint32_t first = 0; status == PHOTOCD_OK && first < count;) {
      uint32_t run = 1;
      while (first + run < count && rows[first + run] == rows[first] + run * stride) ++run;
      status = photocd_read_rows(image, first, run, rows[first], &layout);
      first += run;
    }
    return status;
  }));
}

PyObject* pacLevelCovering(Pac* self, PyObject* args) {
  unsigned int width, height;
  if (!PyArg_ParseTuple(args, "II", &width, &height)) return nullptr;
  int level = 0;
  const Outcome outcome =
      locked(self, [&](photocd_image* image) { return photocd_level_covering(image, width, height, &level); });
  if (outcome.status != PHOTOCD_OK) return raise(outcome);
  return PyLong_FromLong(level);
}

// set_colour(space, white, exposure).
PyObject* pacSetColour(Pac* self, PyObject* args) {
  int space, white;
  double exposure;
  // All three are required. The numbers go to the library as they are, and its status becomes the
  // exception if it refuses them.
  if (!PyArg_ParseTuple(args, "iid", &space, &white, &exposure)) return nullptr;
  return result(locked(self, [&](photocd_image* image) { return photocd_set_colour(image, space, white, exposure); }));
}

// set_thumbnail_rotations(codes): an overview's thumbnail k turned by codes[k], 0 to 3.
PyObject* pacSetThumbnailRotations(Pac* self, PyObject* arg) {
  // A list or tuple is used as it is and another iterable is copied into a list; the text is the
  // TypeError's message when the argument is neither. The result is a new reference, released on
  // both ways out.
  PyObject* sequence = PySequence_Fast(arg, "the rotations: a sequence of codes from 0 to 3");
  if (sequence == nullptr) return nullptr;
  const Py_ssize_t count = PySequence_Fast_GET_SIZE(sequence);
  // Copied into plain ints first, because the library call runs without the interpreter and cannot
  // look into Python objects.
  std::vector<int> codes(static_cast<size_t>(count));
  for (Py_ssize_t k = 0; k < count; ++k) {
    const long code = PyLong_AsLong(PySequence_Fast_GET_ITEM(sequence, k));
    if (code == -1 && PyErr_Occurred()) {
      Py_DECREF(sequence);
      return nullptr;
    }
    // Codes outside 0 to 3 become -1, so that a large one is not cut to a valid code: 4294967297
    // would otherwise turn into 1. The library is left to judge the -1.
    codes[static_cast<size_t>(k)] = code < 0 || code > 3 ? -1 : static_cast<int>(code);
  }
  Py_DECREF(sequence);
  return result(locked(self, [&](photocd_image* image) {
    return photocd_set_thumbnail_rotations(image, codes.data(), codes.size());
  }));
}

PyObject* pacIccProfile(Pac* self, PyObject*) {
  std::string profile;
  const Outcome outcome = locked(self, [&](photocd_image* image) {
    const void* data = nullptr;
    size_t size = 0;
    const int status = photocd_get_icc_profile(image, &data, &size);
    // Copied while the lock is held, since the data belongs to the handle and another thread's
    // call could change it. The bytes object itself has to wait until the interpreter is back.
    if (status == PHOTOCD_OK) profile.assign(static_cast<const char*>(data), size);
    return status;
  });
  if (outcome.status != PHOTOCD_OK) return raise(outcome);
  return PyBytes_FromStringAndSize(profile.data(), static_cast<Py_ssize_t>(profile.size()));
}

// Every fact of the scan as photocd_get_metadata names it, values as its texts.
PyObject* pacMetadata(Pac* self, PyObject*) {
  // Gathered as C++ strings under the lock and turned into Python objects afterwards, as the dict
  // cannot be built while the interpreter is released.
  std::vector<std::pair<std::string, std::string>> facts;
  const Outcome outcome = locked(self, [&](photocd_image* image) {
    const char *name = nullptr, *value = nullptr;
    int status = PHOTOCD_OK;
    // There is no count to ask for: the index goes up until the library returns something other
    // than PHOTOCD_OK.
    for (uint32_t i = 0; (status = photocd_get_metadata(image, i, &name, &value)) == PHOTOCD_OK; ++i)
      facts.emplace_back(name, value);
    // Past the last fact is the end of them; an image not open is a failure.
    return status == PHOTOCD_ERROR_NOT_OPEN ? status : PHOTOCD_OK;
  });
  if (outcome.status != PHOTOCD_OK) return raise(outcome);
  PyObject* dict = PyDict_New();
  for (const auto& [name, value] : facts) {
    // Latin-1 gives every byte a character, so a header text with bytes above 127 cannot fail to
    // decode, as it could with UTF-8.
    PyObject* text = PyUnicode_DecodeLatin1(value.data(), static_cast<Py_ssize_t>(value.size()), nullptr);
    if (!text || PyDict_SetItemString(dict, name.c_str(), text) != 0) {
      Py_XDECREF(text);
      Py_DECREF(dict);
      return nullptr;
    }
    // The dict holds its own reference to the text by now.
    Py_DECREF(text);
  }
  return dict;
}

PyObject* pacWarning(Pac* self, PyObject*) {
  std::string warning;
  locked(self, [&](photocd_image* image) {
    // Copied under the lock, as the text is the handle's. The call always reports PHOTOCD_OK, so
    // the outcome needs no look.
    warning = photocd_warning(image);
    return PHOTOCD_OK;
  });
  return PyUnicode_FromString(warning.c_str());
}

// The flags decide how Python calls each function: METH_O passes the one argument itself,
// METH_VARARGS a tuple, and METH_KEYWORDS a dict as a third parameter. The casts hide the real
// signatures from the compiler, so flags and function must be changed together. The null entry
// ends the table.
PyMethodDef pacMethods[] = {
    {"info", reinterpret_cast<PyCFunction>(pacInfo), METH_NOARGS, "The header's facts and what is presented, as a dict."},
    {"set_level", reinterpret_cast<PyCFunction>(pacSet<photocd_set_level>), METH_O,
     "The level asked for: the highest at or below it that the file offers is presented."},
    {"set_highlights", reinterpret_cast<PyCFunction>(pacSet<photocd_set_highlights>), METH_O,
     "0 keep (rolled off below the top), 1 clip, 2 full."},
    {"set_orientation", reinterpret_cast<PyCFunction>(pacSet<photocd_set_orientation>), METH_O,
     "True: upright as the header says; False: as stored."},
    {"set_rotation", reinterpret_cast<PyCFunction>(pacSet<photocd_set_rotation>), METH_O,
     "set_rotation(degrees): 0, 90, 180 or 270 turned clockwise from as stored instead of as the header says; "
     "-1 as the orientation setting says."},
    {"select_thumbnail", reinterpret_cast<PyCFunction>(pacSet<photocd_select_thumbnail>), METH_O,
     "An overview's thumbnail from 0, or -1 for its contact sheet."},
    {"read_into", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(pacReadInto)), METH_VARARGS | METH_KEYWORDS,
     "read_into(buffer, channels='RGB', depth=8): the whole picture, top-down, rows packed; channels also as "
     "the library's number (0 RGB, 1 BGR, 2 RGBA)."},
    {"read", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(pacRead)), METH_VARARGS | METH_KEYWORDS,
     "read(channels='RGB', depth=8): the whole picture as bytes, top-down, rows packed; channels also as the "
     "library's number (0 RGB, 1 BGR, 2 RGBA)."},
    {"read_rows", reinterpret_cast<PyCFunction>(pacReadRows), METH_VARARGS,
     "read_rows(rows, count, row_bytes, channels='RGB', depth=8): into rows whose addresses an array holds."},
    {"level_covering", reinterpret_cast<PyCFunction>(pacLevelCovering), METH_VARARGS,
     "level_covering(width, height): the smallest level offered whose picture covers that size."},
    {"set_colour", reinterpret_cast<PyCFunction>(pacSetColour), METH_VARARGS,
     "set_colour(space, white, exposure): 0 sRGB, 1 Adobe RGB, 2 ProPhoto, 3 linear; 0 D65, 1 D50; EV, -3 to +3."},
    {"icc_profile", reinterpret_cast<PyCFunction>(pacIccProfile), METH_NOARGS,
     "The ICC profile of the colour space and white set, as bytes."},
    {"set_thumbnail_rotations", reinterpret_cast<PyCFunction>(pacSetThumbnailRotations), METH_O,
     "set_thumbnail_rotations(codes): an overview's thumbnail k turned upright by codes[k], 0 to 3, as an image "
     "pac's rotation; until the next open."},
    {"_warning", reinterpret_cast<PyCFunction>(pacWarning), METH_NOARGS, "What the reader warns of, or ''."},
    {"metadata", reinterpret_cast<PyCFunction>(pacMetadata), METH_NOARGS,
     "Every fact of the scan the header holds, by pcd2bmp --info --json's names, values as texts."},
    {nullptr, nullptr, 0, nullptr}};

// Python runs tp_new and then tp_init, so the handle exists before it is opened. The zero entry
// ends the list.
PyType_Slot pacSlots[] = {
    {Py_tp_doc, const_cast<char*>("Pac(path_or_bytes): one image pac or overview, open.")},
    {Py_tp_new, reinterpret_cast<void*>(holderNew<photocd_image, photocd_create>)},
    {Py_tp_init, reinterpret_cast<void*>(pacInit)},
    {Py_tp_dealloc, reinterpret_cast<void*>(holderDealloc<photocd_image, photocd_destroy>)},
    {Py_tp_methods, pacMethods},
    {0, nullptr}};

// Without Py_TPFLAGS_BASETYPE the type cannot be subclassed in Python. The size given is what
// tp_alloc sets aside and fills with zeros.
PyType_Spec pacSpec = {"photocd.Pac", sizeof(Pac), 0, Py_TPFLAGS_DEFAULT, pacSlots};

// Shares openSource with Pac: the handle's type is worked out from the two functions passed.
int discInit(Disc* self, PyObject* args, PyObject*) {
  return openSource(self, args, photocd_disc_open_memory, photocd_disc_open_path);
}

PyObject* discCount(Disc* self, PyObject*) {
  uint32_t count = 0;
  locked(self, [&](photocd_disc* disc) {
    count = photocd_disc_count(disc);
    return PHOTOCD_OK;
  });
  return PyLong_FromUnsignedLong(count);
}

PyObject* discPicture(Disc* self, PyObject* arg) {
  // A negative number or one too large for an unsigned long raises here. PyErr_Occurred is asked
  // outright, since the error value is also a possible number.
  const unsigned long index = PyLong_AsUnsignedLong(arg);
  if (PyErr_Occurred()) return nullptr;
  photocd_picture picture;
  std::string name;
  const Outcome outcome = locked(self, [&](photocd_disc* disc) {
    const int status = photocd_disc_get_picture(disc, static_cast<uint32_t>(index), &picture);
    // Copied before the lock is released, so that the name does not depend on what the disc's
    // handle does next.
    if (status == PHOTOCD_OK) name = picture.name;
    // An index above 32 bits is cut by the cast, 4294967296 to 0, so whatever the library found
    // for it is replaced by the failure.
    return index > UINT32_MAX ? PHOTOCD_ERROR_NO_PICTURE : status;
  });
  if (outcome.status != PHOTOCD_OK) return raise(outcome);
  // "O" takes a new reference to True or False, so the dict owns what it holds.
  return Py_BuildValue("{s:s,s:K,s:O}", "name", name.c_str(), "size", static_cast<unsigned long long>(picture.size),
                       "overview", picture.overview ? Py_True : Py_False);
}

PyObject* discCheck(Disc* self, PyObject* arg) {
  const unsigned long index = PyLong_AsUnsignedLong(arg);
  if (PyErr_Occurred()) return nullptr;
  photocd_damage damage;
  const Outcome outcome = locked(self, [&](photocd_disc* disc) {
    // Tested before the call here, so an index that does not fit never starts a check of some
    // other picture. damage is read only after a success.
    return index > UINT32_MAX ? PHOTOCD_ERROR_NO_PICTURE
                              : photocd_disc_check_picture(disc, static_cast<uint32_t>(index), &damage);
  });
  if (outcome.status != PHOTOCD_OK) return raise(outcome);
  return Py_BuildValue("{s:I,s:I,s:I}", "mended", damage.mended, "lost", damage.lost, "form2", damage.form2);
}

// open(name): the picture as a Pac of its own, which outlives the disc.
PyObject* discOpen(Disc* self, PyObject* args) {
  const char* name;
  if (!PyArg_ParseTuple(args, "s", &name)) return nullptr;
  // Calls the type's tp_new directly and skips tp_init, which would want a path or bytes: the disc
  // opens the new handle instead.
  auto* pac = reinterpret_cast<Pac*>(
      holderNew<photocd_image, photocd_create>(reinterpret_cast<PyTypeObject*>(pacType), nullptr, nullptr));
  if (pac == nullptr) return nullptr;
  photocd_image* image = pac->handle;
  // Only the disc's lock is taken. The Pac needs none yet, as no other thread can know of it
  // before it is returned.
  const Outcome outcome =
      locked(self, [&](photocd_disc* disc) { return photocd_disc_open_picture(disc, name, image); });
  if (outcome.status != PHOTOCD_OK) {
    Py_DECREF(pac);
    return raise(outcome);
  }
  // A Pac from a disc image in memory shares the disc's bytes, which is how it outlives the Disc.
  // For a disc opened from a path this is null, which both macros accept.
  Py_XINCREF(self->bytes);
  Py_XSETREF(pac->bytes, self->bytes);
  return reinterpret_cast<PyObject*>(pac);
}

PyObject* discWarning(Disc* self, PyObject*) {
  std::string warning;
  locked(self, [&](photocd_disc* disc) {
    // As in pacWarning, copied while the lock is held.
    warning = photocd_disc_warning(disc);
    return PHOTOCD_OK;
  });
  return PyUnicode_FromString(warning.c_str());
}

PyMethodDef discMethods[] = {
    {"count", reinterpret_cast<PyCFunction>(discCount), METH_NOARGS, "The pictures listed, the overview among them."},
    {"picture", reinterpret_cast<PyCFunction>(discPicture), METH_O,
     "picture(index): {'name', 'size', 'overview'} of the picture listed at index."},
    {"check", reinterpret_cast<PyCFunction>(discCheck), METH_O,
     "check(index): {'mended', 'lost', 'form2'}, the picture's damaged sectors in a disc image."},
    {"open", reinterpret_cast<PyCFunction>(discOpen), METH_VARARGS, "open(name): the picture of that name as a Pac."},
    {"_warning", reinterpret_cast<PyCFunction>(discWarning), METH_NOARGS, "What the disc warns of, or ''."},
    {nullptr, nullptr, 0, nullptr}};

PyType_Slot discSlots[] = {
    {Py_tp_doc, const_cast<char*>("Disc(path_or_bytes): a disc's folder or its disc image, open.")},
    {Py_tp_new, reinterpret_cast<void*>(holderNew<photocd_disc, photocd_disc_create>)},
    {Py_tp_init, reinterpret_cast<void*>(discInit)},
    {Py_tp_dealloc, reinterpret_cast<void*>(holderDealloc<photocd_disc, photocd_disc_destroy>)},
    {Py_tp_methods, discMethods},
    {0, nullptr}};

PyType_Spec discSpec = {"photocd.Disc", sizeof(Disc), 0, Py_TPFLAGS_DEFAULT, discSlots};

// probe(first_bytes): what a file's first bytes tell, as a dict; photocd.Error when they are
// too few (status 5) or neither a pac's nor an overview's (4).
PyObject* probe(PyObject*, PyObject* arg) {
  // Takes any bytes-like object, read-only ones included. There is no handle here, so no lock
  // either, and the interpreter stays held during the call.
  Py_buffer view;
  if (PyObject_GetBuffer(arg, &view, PyBUF_SIMPLE) < 0) return nullptr;
  photocd_file_start start;
  const int status = photocd_probe(view.buf, static_cast<size_t>(view.len), &start);
  PyBuffer_Release(&view);
  // With no handle to ask for words, the outcome is built by hand from the status's general text.
  if (status != PHOTOCD_OK) return raise(Outcome{status, photocd_status_text(status)});
  return Py_BuildValue("{s:O,s:I,s:I,s:i,s:i,s:K}", "overview", start.overview ? Py_True : Py_False, "width",
                       start.width, "height", start.height, "highest_level", start.highest_level, "rotation",
                       start.rotation, "most_bytes", static_cast<unsigned long long>(start.most_bytes));
}

PyMethodDef moduleMethods[] = {
    {"probe", probe, METH_O,
     "probe(first_bytes): {'overview', 'width', 'height', 'highest_level', 'rotation', 'most_bytes'} from a "
     "file's first bytes (PROBE_BYTES are always enough): most_bytes, the most of the file that any read uses."},
    {nullptr, nullptr, 0, nullptr}};

// The -1 says that the module keeps its state in globals, here errorType and pacType, and so does
// not support several interpreters.
PyModuleDef moduleDef = {PyModuleDef_HEAD_INIT, "_photocd", "Photo CD image pacs and discs through libphotocd.", -1,
                         moduleMethods, nullptr, nullptr, nullptr, nullptr};

}  // namespace

// Makes the types and the exception before any method can be called, since raise() and discOpen
// rely on the two globals. The results are checked together below.
PyMODINIT_FUNC PyInit__photocd(void) {
  pacType = PyType_FromSpec(&pacSpec);
  PyObject* discType = PyType_FromSpec(&discSpec);
  PyObject* module = PyModule_Create(&moduleDef);
  // Derived from OSError, so that Python code catching OSError catches these failures too.
  errorType = PyErr_NewExceptionWithDoc(
      "photocd.Error", "A Photo CD file or disc that cannot be opened or read; .status is the library's code.",
      PyExc_OSError, nullptr);
  // PyModule_AddObjectRef takes a reference of its own and leaves the globals theirs, while
  // PyModule_AddObject takes over the caller's, but only on success. Disc is added last, so on
  // every failure its reference is still held here and has to be dropped below.
  if (pacType == nullptr || discType == nullptr || module == nullptr || errorType == nullptr ||
      PyModule_AddObjectRef(module, "Error", errorType) < 0 || PyModule_AddObjectRef(module, "Pac", pacType) < 0 ||
      PyModule_AddObject(module, "Disc", discType) < 0) {
    Py_XDECREF(discType);
    Py_XDECREF(module);
    return nullptr;
  }
  PyModule_AddStringConstant(module, "library_version", photocd_version());
  // Lets Python code know how many bytes to read from a file before it calls probe().
  PyModule_AddIntConstant(module, "PROBE_BYTES", PHOTOCD_PROBE_BYTES);
  return module;
}
