#pragma once
// What the converter asks of the system it runs on, by concern: files by name, the reader of
// images, the PNG and JPEG encoders, and the process with its console. The Windows program
// (Win32 files, the format module loaded from its folder, the imaging component, the
// console) and the native one (POSIX files, the decoder core linked in, libdeflate and
// libjpeg-turbo, the terminal) each give the four; the tests give fakes in memory. The
// converter itself includes no platform header.
class Files;
class ImageReader;
class Encoders;
class Process;

struct Platform {
  Files& files;
  ImageReader& reader;
  Encoders& encoders;
  Process& process;
};
