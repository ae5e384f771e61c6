// photocd._photocd: the C library (photocd.h) as a Python type. Each Pac holds one handle; a
// read releases the interpreter's lock while it decodes, straight into a Python buffer.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "photocd.h"

namespace {

// PyInit__photocd sets this and keeps a reference of its own besides the module's, so it stays
// valid for raise even if Python code deletes the module's Error.
PyObject* errorType = nullptr;  // photocd.Error, an OSError

struct Pac {
  PyObject_HEAD
  photocd_image* image;
  PyObject* bytes;  // what an open from memory reads, kept alive with the handle
};

// Raises photocd.Error with the handle's words (or the status's), and the status as .status.
PyObject* raise(Pac* self, int status) {
  const char* words = photocd_message(self->image);
  // An empty message falls back on the status's text, so that the exception does not come out
  // blank.
  PyObject* error = PyObject_CallFunction(errorType, "s", words[0] ? words : photocd_status_text(status));
  if (error == nullptr) return nullptr;
  PyObject* code = PyLong_FromLong(status);
  // On failure here Python's own exception stays pending in place of photocd.Error; the caller
  // gets nullptr with an exception set either way.
  if (code == nullptr || PyObject_SetAttrString(error, "status", code) < 0) {
    Py_XDECREF(code);
    Py_DECREF(error);
    return nullptr;
  }
  Py_DECREF(code);
  PyErr_SetObject(errorType, error);
  Py_DECREF(error);
  return nullptr;
}

// Turns a status into a method's return value: None for PHOTOCD_OK, otherwise nullptr with the
// exception that raise has set.
PyObject* result(Pac* self, int status) {
  if (status != PHOTOCD_OK) return raise(self, status);
  Py_RETURN_NONE;
}

int pacInit(Pac* self, PyObject* args, PyObject*) {
  PyObject* source;
  if (!PyArg_ParseTuple(args, "O", &source)) return -1;
  // PyType_GenericNew hands over zeroed memory, so a null image marks the first __init__; a second
  // call on the same object reuses the handle.
  if (self->image == nullptr) self->image = photocd_create();
  if (self->image == nullptr) {
    PyErr_NoMemory();
    return -1;
  }
  Py_CLEAR(self->bytes);
  int status;
  if (PyBytes_Check(source)) {
    // The bytes of a file; bytes never change, so the handle reads them where they are.
    Py_INCREF(source);
    self->bytes = source;
    const char* data = PyBytes_AS_STRING(source);
    const Py_ssize_t size = PyBytes_GET_SIZE(source);
    // The two macros open and close a block, so status is declared outside it. Without the lock no
    // Python object may be touched, which is why data and size are taken beforehand.
    Py_BEGIN_ALLOW_THREADS status = photocd_open_memory(self->image, data, static_cast<size_t>(size));
    Py_END_ALLOW_THREADS
  } else {
    PyObject* path = nullptr;
    // Takes a str or a path-like object and gives a new bytes object in the file system's
    // encoding. name points into it, so it is released only after the open.
    if (!PyUnicode_FSConverter(source, &path)) return -1;
    const char* name = PyBytes_AS_STRING(path);
    Py_BEGIN_ALLOW_THREADS status = photocd_open_path(self->image, name);
    Py_END_ALLOW_THREADS
    Py_DECREF(path);
  }
  if (status != PHOTOCD_OK) {
    // raise's nullptr suits methods; an __init__ slot reports failure as -1 instead.
    raise(self, status);
    return -1;
  }
  return 0;
}

void pacDealloc(Pac* self) {
  // Fetched first, because self is already freed when the type's reference is dropped.
  PyTypeObject* type = Py_TYPE(self);
  // The handle goes before the bytes, since an open from memory reads them in place.
  photocd_destroy(self->image);
  Py_CLEAR(self->bytes);
  type->tp_free(reinterpret_cast<PyObject*>(self));
  Py_DECREF(type);  // a heap type, which each of its objects holds
}

PyObject* pacInfo(Pac* self, PyObject*) {
  photocd_info info;
  if (const int status = photocd_get_info(self->image, &info); status != PHOTOCD_OK) return raise(self, status);
  return Py_BuildValue(
      "{s:I,s:I,s:i,s:i,s:i,s:i,s:i,s:i,s:(ii),s:I,s:I,s:s,s:s,s:s,s:i,s:i}", "width", info.width, "height",
      info.height, "level", info.level, "highest_level", info.highest_level, "stored_level", info.stored_level,
      "rotation", info.rotation, "compression_class", info.compression_class, "medium", info.medium, "version",
      info.version_major, info.version_minor, "created", info.created, "modified", info.modified, "product_type",
      info.product_type, "scanner_vendor", info.scanner_vendor, "scanner_product", info.scanner_product, "thumbnails",
      info.thumbnails, "thumbnail", info.thumbnail);
}

// set_level(level), set_highlights(highlights), set_orientation(upright), select_thumbnail(n).
template <int (*set)(photocd_image*, int)>
PyObject* pacSet(Pac* self, PyObject* arg) {
  // The library's setter is a template parameter, so each entry in pacMethods gets a plain
  // function of its own. A Python bool is an int: True arrives as 1, False as 0.
  const long value = PyLong_AsLong(arg);
  // -1 is both a legal value, as for select_thumbnail, and PyLong_AsLong's error mark; only a
  // pending exception tells them apart.
  if (value == -1 && PyErr_Occurred()) return nullptr;
  // Where long has 64 bits the cast to int would drop the upper half: 4294967296 would become 0.
  if (value < INT32_MIN || value > INT32_MAX) {
    PyErr_SetString(PyExc_OverflowError, "value out of range");
    return nullptr;
  }
  return result(self, set(self->image, static_cast<int>(value)));
}

// The whole picture, top-down and packed, into bytes bytes at buffer.
int readImage(Pac* self, int channels, int bits, void* buffer, size_t bytes) {
  // Returns a library status, or -1 when a Python exception is already set; readResult tells them
  // apart.
  const photocd_layout layout{channels, bits, 0, 0};
  photocd_info info;
  int status = photocd_get_info(self->image, &info);
  if (status != PHOTOCD_OK) return status;
  // A row 768 pixels wide takes 768 * 3 * 1 = 2304 bytes as 8-bit RGB and 768 * 4 * 2 = 6144 as
  // 16-bit RGBA.
  const size_t row = size_t{info.width} * (channels == PHOTOCD_RGBA ? 4 : 3) * (bits == 16 ? 2 : 1);
  // The size must match exactly; a larger buffer is refused too.
  if (bytes != row * info.height) {
    PyErr_Format(PyExc_ValueError, "the buffer holds %zu bytes, the picture takes %zu", bytes, row * info.height);
    return -1;
  }
  photocd_layout packed = layout;
  packed.stride = row;
  // Other Python threads run meanwhile, so the caller must keep the buffer alive: pacReadInto
  // through its view, pacRead through its reference.
  Py_BEGIN_ALLOW_THREADS status = photocd_read_image(self->image, buffer, &packed);
  Py_END_ALLOW_THREADS
  return status;
}

// A negative status means an exception is already pending, which raise would replace with
// photocd.Error.
PyObject* readResult(Pac* self, int status) { return status < 0 ? nullptr : result(self, status); }

// read_into(buffer, channels, bits): into a writable buffer of exactly the picture's size.
PyObject* pacReadInto(Pac* self, PyObject* args) {
  Py_buffer view;
  int channels, bits;
  // Once w* has filled view, each path below must reach PyBuffer_Release; until then a bytearray,
  // for one, refuses to be resized.
  if (!PyArg_ParseTuple(args, "w*ii", &view, &channels, &bits)) return nullptr;
  int status = -1;
  if (!PyBuffer_IsContiguous(&view, 'C')) {
    PyErr_SetString(PyExc_ValueError, "the buffer is not contiguous");
  } else {
    status = readImage(self, channels, bits, view.buf, static_cast<size_t>(view.len));
  }
  PyBuffer_Release(&view);
  return readResult(self, status);
}

// read(channels, bits): the picture as new bytes.
PyObject* pacRead(Pac* self, PyObject* args) {
  int channels, bits;
  if (!PyArg_ParseTuple(args, "ii", &channels, &bits)) return nullptr;
  photocd_info info;
  if (const int status = photocd_get_info(self->image, &info); status != PHOTOCD_OK) return raise(self, status);
  // Must agree with readImage's own sum, or its size check fails. 3072 x 2048 as 8-bit RGB gives
  // 18874368 bytes.
  const size_t bytes = size_t{info.width} * info.height * (channels == PHOTOCD_RGBA ? 4 : 3) * (bits == 16 ? 2 : 1);
  // A null source leaves the contents uninitialised. Writing into a bytes object is allowed only
  // now, before other code can see it.
  PyObject* rows = PyBytes_FromStringAndSize(nullptr, static_cast<Py_ssize_t>(bytes));
  if (rows == nullptr) return nullptr;
  const int status = readImage(self, channels, bits, PyBytes_AS_STRING(rows), bytes);
  if (status != PHOTOCD_OK) {
    Py_DECREF(rows);
    return readResult(self, status);
  }
  return rows;
}

PyObject* pacLevelCovering(Pac* self, PyObject* args) {
  unsigned int width, height;
  if (!PyArg_ParseTuple(args, "II", &width, &height)) return nullptr;
  int level;
  if (const int status = photocd_level_covering(self->image, width, height, &level); status != PHOTOCD_OK) {
    return raise(self, status);
  }
  return PyLong_FromLong(level);
}

PyObject* pacWarning(Pac* self, PyObject*) { return PyUnicode_FromString(photocd_warning(self->image)); }

// The casts are needed because these functions take Pac* for self. METH_O passes the one argument
// as it is, METH_VARARGS a tuple to parse; the null entry ends the table.
PyMethodDef pacMethods[] = {
    {"info", reinterpret_cast<PyCFunction>(pacInfo), METH_NOARGS, "The header's facts and what is presented, as a dict."},
    {"set_level", reinterpret_cast<PyCFunction>(pacSet<photocd_set_level>), METH_O,
     "The level asked for: the highest at or below it that the file offers is presented."},
    {"set_highlights", reinterpret_cast<PyCFunction>(pacSet<photocd_set_highlights>), METH_O,
     "0 keep (rolled off below the top), 1 clip, 2 full."},
    {"set_orientation", reinterpret_cast<PyCFunction>(pacSet<photocd_set_orientation>), METH_O,
     "True: upright as the header says; False: as stored."},
    {"select_thumbnail", reinterpret_cast<PyCFunction>(pacSet<photocd_select_thumbnail>), METH_O,
     "An overview's thumbnail from 0, or -1 for its contact sheet."},
    {"read_into", reinterpret_cast<PyCFunction>(pacReadInto), METH_VARARGS,
     "read_into(buffer, channels, bits): the whole picture, top-down, rows packed."},
    {"read", reinterpret_cast<PyCFunction>(pacRead), METH_VARARGS,
     "read(channels, bits): the whole picture as bytes, top-down, rows packed."},
    {"level_covering", reinterpret_cast<PyCFunction>(pacLevelCovering), METH_VARARGS,
     "level_covering(width, height): the smallest level offered whose picture covers that size."},
    {"warning", reinterpret_cast<PyCFunction>(pacWarning), METH_NOARGS, "What the reader warns of, or ''."},
    {nullptr, nullptr, 0, nullptr}};

PyType_Slot pacSlots[] = {
    {Py_tp_doc, const_cast<char*>("Pac(path_or_bytes): one image pac or overview, open.")},
    {Py_tp_new, reinterpret_cast<void*>(PyType_GenericNew)},
    {Py_tp_init, reinterpret_cast<void*>(pacInit)},
    {Py_tp_dealloc, reinterpret_cast<void*>(pacDealloc)},
    {Py_tp_methods, pacMethods},
    {0, nullptr}};

// Without Py_TPFLAGS_BASETYPE, Python code cannot derive from Pac.
PyType_Spec pacSpec = {"photocd.Pac", sizeof(Pac), 0, Py_TPFLAGS_DEFAULT, pacSlots};

// The -1 says that the module keeps its state in globals, here errorType, and has none per module
// object.
PyModuleDef moduleDef = {PyModuleDef_HEAD_INIT, "_photocd", "Photo CD image pacs through libphotocd.", -1,
                         nullptr, nullptr, nullptr, nullptr, nullptr};

}  // namespace

PyMODINIT_FUNC PyInit__photocd(void) {
  PyObject* pacType = PyType_FromSpec(&pacSpec);
  if (pacType == nullptr) return nullptr;
  PyObject* module = PyModule_Create(&moduleDef);
  if (module == nullptr) {
    Py_DECREF(pacType);
    return nullptr;
  }
  errorType = PyErr_NewExceptionWithDoc("photocd.Error", "A Photo CD file that cannot be opened or read; .status is the library's code.",
                                        PyExc_OSError, nullptr);
  // PyModule_AddObject takes over pacType's reference only when it succeeds, so the failure path
  // still has to release it.
  if (errorType == nullptr || PyModule_AddObjectRef(module, "Error", errorType) < 0 ||
      PyModule_AddObject(module, "Pac", pacType) < 0) {
    Py_DECREF(pacType);
    Py_DECREF(module);
    return nullptr;
  }
  PyModule_AddStringConstant(module, "library_version", photocd_version());
  return module;
}
