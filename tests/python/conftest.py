"""Fixtures of the photocd module's tests: the bundled samples and files made here."""

import os
import pathlib

import pytest

SAMPLES = pathlib.Path(os.environ["PHOTOCD_SAMPLES"])
HIRES = pathlib.Path(os.environ["PHOTOCD_TEST_DATA"]) / "hires"


@pytest.fixture
def landscape():
    return SAMPLES / "landscape.pcd"


@pytest.fixture
def portrait():
    return SAMPLES / "portrait-ccw.pcd"


def overview_bytes(colours, count=None):
    """A disc's overview: its signature and count, then each thumbnail as a Base/16 level of
    one flat colour, given as its stored (Y, C1, C2) bytes."""
    header = bytearray(10240)
    header[0:7] = b"PCD_OPA"
    header[10:12] = (len(colours) if count is None else count).to_bytes(2, "big")
    body = bytearray()
    for y, c1, c2 in colours:
        pair = bytes([y]) * 384 + bytes([c1]) * 96 + bytes([c2]) * 96
        body += pair * 64
    return bytes(header + body)


@pytest.fixture
def overview(tmp_path):
    path = tmp_path / "OVERVIEW.PCD"
    path.write_bytes(overview_bytes([(100, 156, 137), (150, 200, 137), (60, 156, 190)]))
    return path


@pytest.fixture
def cut_16base(tmp_path):
    """A 16Base file that lacks the last of its 16Base rows: it reads, and the reader warns."""
    path = tmp_path / "cut.pcd"
    whole = (HIRES / "landscape-16base.pcd").read_bytes()
    path.write_bytes(whole[:len(whole) - 500000])
    return path
