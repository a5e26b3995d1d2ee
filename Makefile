# make run   installs what is missing, builds in Release and starts the program
# make test  installs what is missing, builds with ASan+UBSan and runs every test
# make package  builds the Debian package qibv_VERSION_ARCH.deb (Release, no tests) and checks it
SHELL := /bin/bash
RELEASE := build/release
TESTBUILD := build/test
BENCHBUILD := build/bench
FUZZBUILD := build/fuzz
PACKAGEBUILD := build/package

.PHONY: run test build bench fuzz package clean

build:
	bash scripts/install-deps.sh run
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DQIB_BUILD_TESTS=OFF
	cmake --build $(RELEASE)

run: build
	bash scripts/run.sh $(RELEASE)/bin

test:
	bash scripts/install-deps.sh test
	cmake -S . -B $(TESTBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQIB_SANITIZE=ON
	cmake --build $(TESTBUILD)
	cd $(TESTBUILD) && bash $(CURDIR)/scripts/with-cups.sh ctest --output-on-failure -j2

bench:
	bash scripts/install-deps.sh bench
	cmake -S . -B $(BENCHBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DQIB_BUILD_TESTS=OFF -DQIB_BUILD_BENCH=ON
	cmake --build $(BENCHBUILD)

fuzz:
	bash scripts/install-deps.sh fuzz
	CXX=clang++ cmake -S . -B $(FUZZBUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQIB_WITH_QT=ON \
	  -DQIB_BUILD_TESTS=OFF -DQIB_BUILD_FUZZ=ON
	cmake --build $(FUZZBUILD)

package:
	bash scripts/install-deps.sh package
	cmake -S . -B $(PACKAGEBUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DQIB_BUILD_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr
	cmake --build $(PACKAGEBUILD)
	rm -f $(PACKAGEBUILD)/qibv_*.deb
	cd $(PACKAGEBUILD) && cpack -G DEB
	bash tests/install/check_package.sh $(PACKAGEBUILD) $(CURDIR)

clean:
	rm -rf build
